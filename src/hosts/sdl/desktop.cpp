#include "hosts/sdl/desktop.h"

#include <sys/stat.h>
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
#include "hosts/native/world_option.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/sdl/deadline.h"
#include "hosts/sdl/desktop_options.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/ending_watchdog.h"
#include "hosts/sdl/kept_recording.h"
#include "hosts/sdl/screenshots.h"
#include "hosts/sdl/sdl_backend.h"
#include "hosts/sdl/window_memory.h"
#include "hosts/sdl/settings_file.h"
#include "hosts/sdl/settings_path.h"
#include "hosts/sdl/settings_writing.h"
#include "hosts/shared/loaded_world.h"
#include "hosts/shared/printable_text.h"
#include "hosts/sdl/x11_loss.h"
#include "version.h"

namespace tarnwick::sdl {

namespace {

constexpr int exitFailure = 1;

// How long a flight may take to end after an ending signal before it is
// ended without the display: one that stopped answering holds it.
constexpr int endingGraceSeconds = 2;

// The display the window opens on, by name, for a line on stderr.
std::string displayName() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11) return std::string("display ") + printable(x11);
    if (wayland && *wayland) return std::string("Wayland display ") + printable(wayland);
    return "the display";
}

std::string secondsText(int seconds) { return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds"); }

// What the deadline for the display's answer says: the display by name,
// and how to wait longer.
std::string silentDisplayLine(int seconds) {
    return "tarnwick: " + displayName() + " did not answer within " + secondsText(seconds) +
           " (--display-timeout sets the wait)\n";
}

// Ends the program when an ending signal has not within the grace: the
// display has stopped answering and holds the frame loop, or the window's
// closing. The recording so far is put in place from here, unless the
// flight's end has done it already; then one line, and status 1.
void endWithoutTheDisplay(int signal, KeptRecording& recording, const std::string& display) {
    std::string error;
    std::string lines;
    if (!recording.keepWithin(std::chrono::seconds(1), error)) lines = "tarnwick: " + error + "\n";
    lines += "tarnwick: " + display + " stopped answering, so " + endingSignalName(signal) +
             " ended the program after " + secondsText(endingGraceSeconds) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, lines.data(), lines.size());
    _exit(exitFailure);
}

// Reads the script to play, refusing a malformed one before any window
// opens. 0, or the status to exit with.
int readPlayedScript(const std::string& path, ParseResult& played, std::ostream& errors) {
    try {
        played = parseScriptFile(path);
    } catch (const std::bad_alloc&) {
        errors << "tarnwick: out of memory while reading " << printable(path) << '\n';
        return exitFailure;
    }
    if (!played.ok()) {
        errors << played.error << '\n';
        return exitUsage;
    }
    return 0;
}

// Opens the window, within the time the display is given to answer.
bool openWindow(SdlBackend& desktop, const DesktopOptions& options, std::ostream& errors) {
    // Nothing has been flown yet, so the deadline may simply end the
    // program; a recording's file has no name until its commit.
    Deadline answered(std::chrono::seconds(options.displayTimeoutSeconds),
                      [line = silentDisplayLine(options.displayTimeoutSeconds)] {
                          [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
                          _exit(exitFailure);
                      });
    std::string error;
    if (!desktop.open(options, error)) {
        answered.disarm();
        errors << "tarnwick: " << error << '\n';
        return false;
    }
    return true;
}

struct FlightEnd {
    int status = exitFailure;
    bool outOfMemory = false;  // the frames shown so far are still worth keeping
};

// Flies on the window's devices, or on the played script, into recording
// when there is one.
FlightEnd fly(SdlBackend& desktop, const DesktopOptions& options, const LoadedWorld& world, const ParseResult& played,
              KeptRecording* recording, std::ostream& errors) {
    Backend backend = desktop.backend();
    std::optional<ScriptedInput> script;
    std::optional<PlaybackKeys> playbackKeys;
    FlightEnd end;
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
        if (recording) {
            recording->start(backend.output, programVersion, options.framesPerSecond, world.identity);
            backend.output = recording;
            backend.joystickListener = recording;
        }
        program = std::make_unique<Program>(backend, world.stream());
        if (script) script->attach(program->joystick);
        end.status = runTarnwick(*program, errors);
    } catch (const std::bad_alloc&) {
        end.outOfMemory = true;
    }
    // The program goes before the devices it runs on: its joystick stops
    // the button poll first.
    program.reset();
    return end;
}

// The status once the flight's end is told: a display lost from outside
// leaves at once, an ending signal fails the run.
int reportEnding(int status, std::ostream& errors) {
    if (const char* line = lossMessage()) {
        // There is no window to close and no display to hand back, and the
        // renderer's own shutdown may wait for a window that is gone: the
        // recording is in place, so leave at once.
        errors << line << std::flush;
        std::_Exit(exitFailure);
    }
    if (const char* line = endingSignalMessage(endingSignal())) {
        errors << line << '\n';
        return exitFailure;
    }
    return status;
}

// The settings file: --config's, else the one in the XDG folder; empty
// when there is no place for one.
std::string settingsPathOf(const DesktopOptions& options) {
    return options.configPath.empty() ? defaultSettingsPath(std::getenv) : options.configPath;
}

// A window the player resized, moved, put in full screen or scaled anew
// opens so the next time, unless the settings say not to. False, with its
// line, when that cannot be kept.
bool keepWindowPlacement(const DesktopOptions& options, const SdlBackend& desktop, std::ostream& errors) {
    const WindowChanges changes = windowChanges(desktop.settledPlacement(), desktop.windowPlacement());
    const std::string path = settingsPathOf(options);
    if (!options.keepWindow || changes.empty() || path.empty()) return true;
    return rememberWindow(path, changes, errors);
}

// Takes the settings file's settings under the command line's. Then, for
// --write-config, writes them out: the status to exit with, or nothing to
// go on and fly.
std::optional<int> settle(DesktopOptions& options, std::ostream& out, std::ostream& errors) {
    const std::string path = settingsPathOf(options);
    // A file named on purpose should be there, unless it is about to be
    // written.
    const MissingFile missing =
        options.configPath.empty() || options.writeConfig ? MissingFile::Quiet : MissingFile::Warn;
    // What --write-config writes to as it goes (a pipe, /dev/stdout) holds
    // no settings to keep.
    struct stat named {};
    const bool holdsNone = options.writeConfig && ::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
    if (!path.empty() && !holdsNone) takeFileSettings(readSettingsFile(path, missing, errors), options);
    if (!options.writeConfig) return std::nullopt;
    if (path.empty()) {
        errors << "tarnwick: neither XDG_CONFIG_HOME nor HOME is an absolute path, so the settings file has no "
                  "place; --config FILE gives it one\n";
        return exitUsage;
    }
    return writeSettingsFile(path, options, options.force, out, errors);
}

}  // namespace

int runDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    DesktopOptions options;
    if (const auto status = parseDesktopOptions(args, options, out, errors)) return *status;
    if (const auto status = settle(options, out, errors)) return *status;
    LoadedWorld world;
    if (const int status = loadWorldOption(options.worldPath, world, errors)) return status;
    ParseResult played;
    if (!options.playPath.empty()) {
        if (const int status = readPlayedScript(options.playPath, played, errors)) return status;
        if (const int status = checkFlightWorld("tarnwick", options.playPath, played, world, errors)) return status;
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
    // Made before the window, the watchdog outlasts it: closing a window on
    // a display that has stopped answering waits too.
    KeptRecording recording(recordingFile);
    const EndingWatchdog watchdog(
        std::chrono::seconds(endingGraceSeconds),
        [&recording, display = displayName()](int signal) { endWithoutTheDisplay(signal, recording, display); });
    SdlBackend desktop;
    if (!openWindow(desktop, options, errors)) return exitFailure;
    catchEndingSignals();

    const FlightEnd end = fly(desktop, options, world, played, recordingFile.isOpen() ? &recording : nullptr, errors);
    int status = end.status;
    if (!recording.keep(error)) {
        errors << "tarnwick: " << error << '\n';
        status = exitFailure;
    }
    if (end.outOfMemory) {
        errors << "tarnwick: out of memory while flying" << '\n';
        status = exitFailure;
    }
    if (!keepWindowPlacement(options, desktop, errors)) status = exitFailure;
    return reportEnding(status, errors);
}

}  // namespace tarnwick::sdl
