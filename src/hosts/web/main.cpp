#include <iostream>
#include <memory>
#include <optional>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/recording/flight_recorder.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/flight_trace.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/web/page_session.h"
#include "hosts/web/web_backend.h"
#include "version.h"

namespace {

constexpr int exitMalformedScript = 2;  // as the replay tool refuses one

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

}  // namespace

// The browser's entry: the same program flow as the desktop's, its loop
// parked at every page swap until the animation frame at which that frame
// is due. Every flight is recorded for the page's "Save flight" and "Share
// this flight"; a flight the page hands over (opened from a link, or chosen
// with "Play a flight") is flown from its script.
int main() {
    using namespace tarnwick;
    const web::PageRequest request = web::readPageRequest();
    ParseResult played;
    if (request.playedName) {
        played = parseScript(request.playedText, *request.playedName);
        if (!played.ok()) {
            web::announceRefusedScript(played.error);
            web::announceEnd(exitMalformedScript, 0);
            return exitMalformedScript;
        }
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
    FlightRecorder recorder(backend.output, sink, programVersion, request.framesPerSecond);
    backend.output = &recorder;
    backend.joystickListener = &recorder;

    // The program goes before the backend it runs on: its joystick stops the
    // button ticks, then the key handlers are removed.
    auto program = std::make_unique<Program>(backend);
    if (script) script->attach(program->joystick);
    if (traced) traced->attach(*program);
    const int status = runTarnwick(*program, std::cerr);
    program.reset();
    recorder.finish();
    browser.reset();
    web::announceEnd(status, recorder.framesRecorded());
    return status;
}
