#include "hosts/sdl/desktop.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/native/atomic_file.h"
#include "hosts/native/command_line.h"
#include "hosts/recording/flight_recorder.h"
#include "hosts/recording/flight_script.h"
#include "hosts/shared/printable_text.h"
#include "hosts/sdl/screenshots.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/sdl/deadline.h"
#include "hosts/sdl/desktop_options.h"
#include "hosts/sdl/ending_signals.h"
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

// What the deadline for the display's answer says: the display by name,
// and how to wait longer.
std::string silentDisplayLine(int seconds) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string display = "the display";
    if (x11 && *x11) {
        display = std::string("display ") + printable(x11);
    } else if (wayland && *wayland) {
        display = std::string("Wayland display ") + printable(wayland);
    }
    return "tarnwick: " + display + " did not answer within " + std::to_string(seconds) +
           (seconds == 1 ? " second" : " seconds") + " (--display-timeout sets the wait)\n";
}

}  // namespace

int runDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    DesktopOptions options;
    if (const auto status = parseDesktopOptions(args, options, out, errors)) return *status;

    // A script to play is read, and a malformed one refused, before any
    // window opens.
    ParseResult played;
    if (!options.playPath.empty()) {
        try {
            played = parseScriptFile(options.playPath);
        } catch (const std::bad_alloc&) {
            errors << "tarnwick: out of memory while reading " << printable(options.playPath) << '\n';
            return exitFailure;
        }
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
    {
        // Nothing has been flown yet, so the deadline may simply end the
        // program; a recording's file has no name until its commit.
        Deadline answered(std::chrono::seconds(options.displayTimeoutSeconds),
                          [line = silentDisplayLine(options.displayTimeoutSeconds)] {
                              [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
                              _exit(exitFailure);
                          });
        if (!desktop.open(options, error)) {
            answered.disarm();
            errors << "tarnwick: " << error << '\n';
            return exitFailure;
        }
    }
    catchEndingSignals();

    Backend backend = desktop.backend();
    std::optional<ScriptedInput> script;
    std::optional<PlaybackKeys> playbackKeys;
    FileSink sink(recordingFile);
    std::optional<FlightRecorder> recorder;
    int status = exitFailure;
    bool outOfMemory = false;
    std::unique_ptr<Program> program;
    try {
        if (!options.playPath.empty()) {
            // The script is the stick and the buttons; the user's keys can
            // only end the flight early.
            script.emplace(played.script);
            playbackKeys.emplace(*script, desktop.keys());
            backend.keys = &*playbackKeys;
            backend.joystick = &*script;
            backend.ticker = &*script;
        }
        if (recordingFile.isOpen()) {
            recorder.emplace(backend.output, sink, programVersion, options.framesPerSecond);
            backend.output = &*recorder;
            backend.joystickListener = &*recorder;
        }
        program = std::make_unique<Program>(backend);
        if (script) script->attach(program->joystick);
        status = runTarnwick(*program, errors);
    } catch (const std::bad_alloc&) {
        // The frames shown so far are still worth keeping.
        outOfMemory = true;
    }
    // The program goes before the devices it runs on: its joystick stops
    // the button poll first.
    program.reset();

    if (recorder) {
        // A chunk the file refused (a full disk, a closed pipe) makes the
        // commit fail with the reason, and the target keeps what it held.
        recorder->finish();
        if (recorder->framesRecorded() == 0) {
            // Nothing was flown (the window closed on the title screen): a
            // recording of it could not be replayed, and any earlier file of
            // that name is kept.
            recordingFile.discard();
        } else if (!recordingFile.commit(AtomicFile::Placement::Replace, error)) {
            errors << "tarnwick: " << error << '\n';
            status = exitFailure;
        }
    }
    if (outOfMemory) {
        errors << "tarnwick: out of memory while flying" << '\n';
        status = exitFailure;
    }
    if (const char* line = lossMessage()) {
        // There is no window to close and no display to hand back, and the
        // renderer's own shutdown may wait for a window that is gone: the
        // recording is in place, so leave at once.
        errors << line << std::flush;
        std::_Exit(exitFailure);
    }
    if (const char* line = endingSignalMessage(endingSignal())) {
        errors << line << '\n';
        status = exitFailure;
    }
    return status;
}

}  // namespace tarnwick::sdl
