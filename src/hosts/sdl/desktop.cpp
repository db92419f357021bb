#include "hosts/sdl/desktop.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/common/atomic_file.h"
#include "hosts/common/command_line.h"
#include "hosts/common/flight_recorder.h"
#include "hosts/common/flight_script.h"
#include "hosts/common/screenshots.h"
#include "hosts/common/scripted_input.h"
#include "hosts/sdl/desktop_options.h"
#include "hosts/sdl/sdl_backend.h"
#include "hosts/sdl/x11_loss.h"
#include "version.h"

namespace tarnwick::sdl {

namespace {

constexpr int exitFailure = 1;

class FileSink final : public RecordingSink {
public:
    explicit FileSink(AtomicFile& file) : file_(file) {}
    bool write(std::string_view text) override { return file_.write(text.data(), text.size()); }

private:
    AtomicFile& file_;
};

}  // namespace

int runDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    DesktopOptions options;
    if (const auto status = parseDesktopOptions(args, options, out, errors)) return *status;

    // A script to play is read, and a malformed one refused, before any
    // window opens.
    ParseResult played;
    if (!options.playPath.empty()) {
        played = parseScriptFile(options.playPath);
        if (!played.ok()) {
            errors << played.error << '\n';
            return exitUsage;
        }
    }
    // The recording's file is opened beside its target now, so that a folder
    // that cannot take it is found before the flight, not after.
    AtomicFile recordingFile;
    std::string error;
    if (!options.recordPath.empty() && !recordingFile.open(options.recordPath, error)) {
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }

    if (options.screenshotDir.empty()) options.screenshotDir = defaultScreenshotFolder(std::getenv);
    SdlBackend desktop;
    if (!desktop.open(options, error)) {
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }

    Backend backend = desktop.backend();
    std::optional<ScriptedInput> script;
    std::optional<PlaybackKeys> playbackKeys;
    if (!options.playPath.empty()) {
        // The script is the stick and the buttons; the user's keys can only
        // end the flight early.
        script.emplace(played.script);
        playbackKeys.emplace(*script, desktop.keys());
        backend.keys = &*playbackKeys;
        backend.joystick = &*script;
        backend.ticker = &*script;
    }
    FileSink sink(recordingFile);
    std::optional<FlightRecorder> recorder;
    if (recordingFile.isOpen()) {
        recorder.emplace(backend.output, sink, programVersion, options.framesPerSecond);
        backend.output = &*recorder;
        backend.joystickListener = &*recorder;
    }

    auto program = std::make_unique<Program>(backend);
    if (script) script->attach(program->joystick);
    int status = runTarnwick(*program, errors);
    // The program goes before the devices it runs on: its joystick stops
    // the button poll first.
    program.reset();

    if (recorder) {
        // A chunk the file refused (a full disk) makes the commit fail with
        // the reason, and the target keeps what it held.
        recorder->finish();
        if (recorder->framesRecorded() == 0) {
            // Nothing was flown (the window closed on the title screen): a
            // recording of it could not be replayed, and any earlier file of
            // that name is kept.
            recordingFile.discard();
        } else if (!recordingFile.commit(AtomicFile::Placement::Replace, error)) {
            errors << "tarnwick: " << error << '\n';
            return exitFailure;
        }
    }
    if (windowLost()) {
        // There is no window to close and no display to hand back, and the
        // renderer's own shutdown may wait for a window that is gone: the
        // recording is in place, so leave at once.
        errors << "tarnwick: the window was destroyed from outside" << std::endl;
        std::_Exit(exitFailure);
    }
    return status;
}

}  // namespace tarnwick::sdl
