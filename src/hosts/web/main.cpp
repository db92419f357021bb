#include <iostream>
#include <memory>
#include <optional>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/recording/flight_recorder.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/flight_trace.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/shared/loaded_world.h"
#include "hosts/shared/printable_text.h"
#include "hosts/web/page_session.h"
#include "hosts/web/web_backend.h"
#include "version.h"

namespace {

constexpr int exitMalformedScript = 2;  // as the replay tool refuses one
constexpr int exitFailure = 1;

// The world the page handed over, checked whole before anything runs, or
// the built-in one. False once the page has been told why not.
bool loadRequestedWorld(const tarnwick::web::PageRequest& request, tarnwick::LoadedWorld& world) {
    if (!request.worldName) return true;
    tarnwick::MemorySource source(request.worldText);
    std::string error;
    if (!tarnwick::loadWorld(source, *request.worldName, world, error)) {
        tarnwick::web::announceRefusedWorld(error);
        return false;
    }
    return true;
}

// A link's world has no name of its own: the page calls it the shared
// world, and it takes the name of the world its flight names when it is
// that very world. A flight that names another keeps both names apart in
// why it cannot fly.
void nameLinkWorld(const tarnwick::ParseResult& played, tarnwick::LoadedWorld& world) {
    if (played.ok() && played.world && played.world->hash == world.identity.hash) {
        world.identity.name = tarnwick::printable(played.world->name);
    }
}

// Why a played flight cannot fly, or nothing: its script is malformed, or
// it was recorded in another world than the one in force, where it would
// fly other frames.
std::string whyNotPlayable(const tarnwick::ParseResult& played, const std::string& name,
                           const tarnwick::LoadedWorld& world) {
    if (!played.ok()) return played.error;
    const std::string why = tarnwick::worldMismatch(played.world ? &*played.world : nullptr, world.identity);
    if (why.empty()) return {};
    std::string message = tarnwick::printable(name) + ": " + why;
    if (tarnwick::isBuiltIn(world.identity)) message += "; open that world's file with \"Open a world\" first";
    return message;
}

// Writes the trace line of each frame shown, after the page's own output.
class TracedOutput final : public tarnwick::PageOutput {
public:
    explicit TracedOutput(tarnwick::PageOutput& shows) : shows_(shows) {}
    void attach(const tarnwick::Program& program) { program_ = &program; }
    void pageShown(const tarnwick::RasterDisplay& display) override {
        shows_.pageShown(display);
        ++frames_;
        if (program_) {
            tarnwick::web::traceToPage(
                tarnwick::traceLine(frames_, program_->flight, program_->frame.visibleFaceCount).view());
        }
    }
    void refresh(const tarnwick::RasterDisplay& display) override { shows_.refresh(display); }

private:
    tarnwick::PageOutput& shows_;
    const tarnwick::Program* program_ = nullptr;
    int64_t frames_ = 0;
};

// The same program flow as the desktop's, its loop parked at every page
// swap until the animation frame at which that frame is due. Every flight is
// recorded for the page's "Save flight" and "Share this flight"; a flight the
// page hands over (opened from a link, or chosen with "Play a flight") is
// flown from its script, in the world the page names ("Open a world", or the
// link's) or the built-in one.
int runPage() {
    using namespace tarnwick;
    const web::PageRequest request = web::readPageRequest();
    LoadedWorld world;
    if (!loadRequestedWorld(request, world)) {
        web::announceEnd(exitMalformedScript, 0);
        return exitMalformedScript;
    }
    ParseResult played;
    if (request.playedName) played = parseScript(request.playedText, *request.playedName);
    if (request.worldFromLink) nameLinkWorld(played, world);
    if (request.worldName) web::announceWorld(world.identity.name);
    if (request.worldName && !world.messages.empty()) web::announceWorldWarnings(world.messages.size(), world.warnings);
    if (request.playedName) {
        if (const std::string why = whyNotPlayable(played, *request.playedName, world); !why.empty()) {
            web::announceRefusedScript(why);
            web::announceEnd(exitMalformedScript, 0);
            return exitMalformedScript;
        }
        web::announcePlayedScript(played.script.frameCount(), request.framesPerSecond);
    }

    auto browser = std::make_unique<web::WebBackend>(request.framesPerSecond);
    Backend backend = browser->backend();
    std::optional<ScriptedInput> script;
    std::optional<PlaybackKeys> playbackKeys;
    if (request.playedName) {
        script.emplace(played.script);
        playbackKeys.emplace(*script, *backend.keys);
        backend.keys = &*playbackKeys;
        backend.joystick = &*script;
        backend.ticker = &*script;
    }
    std::optional<TracedOutput> traced;
    if (request.trace) {
        traced.emplace(*backend.output);
        backend.output = &*traced;
    }
    web::PageRecordingSink sink;
    FlightRecorder recorder(backend.output, sink, programVersion, request.framesPerSecond, world.identity);
    backend.output = &recorder;
    backend.joystickListener = &recorder;

    // The program goes before the backend it runs on: its joystick stops the
    // button ticks, then the key handlers are removed.
    auto program = std::make_unique<Program>(backend, world.stream());
    if (script) script->attach(program->joystick);
    if (traced) traced->attach(*program);
    const int status = runTarnwick(*program, std::cerr);
    program.reset();
    recorder.finish();
    browser.reset();
    web::announceEnd(status, recorder.framesRecorded());
    return status;
}

}  // namespace

// The browser's entry. Only running out of memory while the page is set up
// can throw; the page is then told the program ended, as for any other end.
int main() {
    try {
        return runPage();
    } catch (const std::exception& error) {
        std::cerr << "tarnwick: " << error.what() << "\n";
        tarnwick::web::announceEnd(exitFailure, 0);
        return exitFailure;
    }
}
