/*
 * Turns the command line into DesktopOptions and later merges the settings file into them.
 * parseDesktopOptions registers the options with CLI11, bound to fields of options or to local
 * variables, and parses; only then does it convert the local texts and note in options.given which
 * settings were typed. takeFileSettings relies on those notes, so it has to run after a parse that
 * returned nothing.
 */
#include "hosts/sdl/desktop_options.h"

#include <charconv>

#include "hosts/native/command_line.h"
#include "hosts/native/world_option.h"

namespace tarnwick::sdl {

namespace {

constexpr const char* description =
    "A helicopter flight over a world of cubes and pyramids, seen from the cockpit.\n"
    "Any key or pad button leaves the title screen. The arrow keys (or a game pad's\n"
    "left stick or D-pad) turn and set the speed, A climbs, C descends (a pad's south\n"
    "and east buttons), SPACE or the pad's Start ends the flight. The keyboard and\n"
    "every pad count at once. Alt+Enter or F11 switches full screen, F12 saves a\n"
    "screenshot, F10 steps through the scaling modes. These are the keys as they\n"
    "come: the settings file binds others.";

// Written out by hand, so a change to an exit status or an ending signal has to be made here too.
// The signals are split as endingSignalMessage splits them: no line for SIGINT and SIGTERM, one
// for SIGHUP and SIGQUIT.
constexpr const char* footer =
    "Settings are read at the start from $XDG_CONFIG_HOME/tarnwick/tarnwick.toml\n"
    "(~/.config/tarnwick/tarnwick.toml when XDG_CONFIG_HOME is not set), or from\n"
    "the FILE of --config; an option given on the command line wins over the file.\n"
    "A setting the file gets wrong is named in a warning and left at its default.\n"
    "The keys and pad controls are bound there too, in [keys] and [pad]; tarnwick(6)\n"
    "says how they are named. tarnwick --write-config writes a file to start from;\n"
    "with --config /dev/stdout it prints the settings instead.\n"
    "\n"
    "A recording is a flight script, as tarnwick-replay reads it: replayed, it flies\n"
    "exactly the frames that were shown. It is kept too when a display that stopped\n"
    "answering holds up the end that SIGINT, SIGTERM, SIGHUP or SIGQUIT asks for.\n"
    "\n"
    "Numbers are read in decimal. Exit status: 0 when the flight ends (SPACE, the\n"
    "window closed, SIGINT or SIGTERM, the end of a played script), 1 when no\n"
    "window can be opened, the display does not answer or is lost (also after a\n"
    "signal), SIGHUP or SIGQUIT ends the flight, memory runs out or a recording or\n"
    "settings file cannot be written, 2 for a bad argument, a malformed script or\n"
    "world (FILE:LINE:COLUMN: reason), a recording flown in another world, or a\n"
    "settings file that is there already (without --force), 3 when --help or\n"
    "--version cannot be written.";

// Succeeds only when from_chars uses up the whole text: "960x2" stops at the x and is refused, and
// so are "960 " and "+960". A number too large for int comes back as an error. value is written
// before the range is looked at, so a refused 100 still leaves 100 in it.
bool parseSide(std::string_view text, int low, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= low &&
           value <= maxWindowSide;
}

// Splits at the first x: "1280x960" gives "1280" and "960", while "1280x960x2" fails on its second
// half, "960x2". The width may be stored even when the height is then refused, so neither number
// is to be used after false.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseSide(std::string_view(text).substr(0, x), minWindowWidth, width) &&
           parseSide(std::string_view(text).substr(x + 1), minWindowHeight, height);
}

}  // namespace

std::optional<int> parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::ostream& out,
                                       std::ostream& errors) {
    CLI::App app(description, "tarnwick");
    describeProgram(app, "tarnwick [OPTION]...", footer);
    onceOnly(app.add_flag("--fullscreen", options.fullScreen, "start in full screen"));
    // --windowed leaves options.fullScreen alone; this flag feeds the clash check and
    // given.fullScreen below.
    bool windowed = false;
    onceOnly(app.add_flag("--windowed", windowed, "start in a window, whatever the settings file says"));
    // Kept as text because one option sets two numbers, and taken apart after the parse. CLI11
    // writes to it by reference during the parse.
    std::string window;
    app.add_option("--window", window,
                   "the window's size in pixels, 320x240 or more (default: the\n"
                   "largest multiple of 320x240 that fits the desktop)")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            // Only a trial: the numbers are thrown away. CLI11 takes an empty string as acceptance
            // and any other as the error to show.
            int w = 0, h = 0;
            return parseWindowSize(text, w, h) ? std::string()
                                               : std::string("a size such as 1280x960, at least 320x240");
        });
    app.add_option("--fps", options.framesPerSecond,
                   "frames per second, 1 to 1000 (default 60); 0 runs as fast as\n"
                   "the drawing allows, without waiting for the display")
        ->type_name("N")
        ->transform(decimalNumber())
        ->check(CLI::Range(0, maxFramesPerSecond));
    app.add_option("--record", options.recordPath, "record the flight into FILE as a flight script")
        ->type_name("FILE")
        ->check(notAnOption());
    app.add_option("--play", options.playPath,
                   "fly the flight script FILE (a recording) in the window;\n"
                   "SPACE or closing the window ends it early")
        ->type_name("FILE")
        ->check(notAnOption());
    app.add_option("--screenshots", options.screenshotDir,
                   "where F12 saves tarnwick-NNNNNN.png (default: the\n"
                   "XDG pictures folder if there is one, else the current folder)")
        ->type_name("DIR")
        ->check(notAnOption());
    std::string scale;
    app.add_option("--scale", scale,
                   "how the picture fills the window: 4:3 (the default: whole\n"
                   "multiples, then smoothly to the largest 4:3 area), integer\n"
                   "(the largest whole multiple, square pixels) or integer-4:3\n"
                   "(whole multiples across and down nearest to 4:3); the last\n"
                   "two are pixel-exact")
        ->type_name("MODE")
        ->check([](const std::string& text) {
            return scaleModeNamed(text) ? std::string() : "one of " + scaleModeNames(false);
        });
    addWorldOption(app, options.worldPath);
    app.add_option("--display-timeout", options.displayTimeoutSeconds,
                   "how long to wait for the display to answer while the\n"
                   "window opens, 1 to 3600 seconds (default 10); a display\n"
                   "that never answers ends the program at the deadline")
        ->type_name("SECONDS")
        ->transform(decimalNumber())
        ->check(CLI::Range(1, 3600));
    app.add_option("--config", options.configPath,
                   "read the settings from FILE instead of\n"
                   "$XDG_CONFIG_HOME/tarnwick/tarnwick.toml (or\n"
                   "~/.config/tarnwick/tarnwick.toml); the options given here\n"
                   "win over the file's settings")
        ->type_name("FILE")
        ->check(notAnOption());
    onceOnly(app.add_flag("--write-config", options.writeConfig,
                          "write the settings in force (the command line's, then\n"
                          "the file's, then the defaults), each with a comment, to\n"
                          "the settings file, and end without flying"));
    onceOnly(app.add_flag("--force", options.force, "let --write-config replace a settings file that is there"))
        ->needs("--write-config");
    if (const auto status = parseCommandLine(app, args, out, errors)) return status;
    if (options.fullScreen && windowed) {
        return refuseArguments(app, "--fullscreen and --windowed cannot both be given", errors);
    }
    // The option's check has passed this text already, so the result needs no test. The text is
    // empty only when --window was not given, since the check refuses an empty size; width and
    // height then keep their values.
    if (!window.empty()) parseWindowSize(window, options.windowWidth, options.windowHeight);
    if (const auto mode = scaleModeNamed(scale)) options.scale = *mode;
    // Listed in the order of Given's members, so the two must change together. Counts are used
    // rather than values, so that a typed default still wins: with --fps 60 and 30 in the file,
    // the count is 1 and takeFileSettings keeps 60. --windowed counts as giving fullScreen, whose
    // false then wins over a file that asks for full screen.
    options.given = {app.count("--window") > 0, options.fullScreen || windowed, app.count("--fps") > 0,
                     app.count("--screenshots") > 0, app.count("--scale") > 0};
    return std::nullopt;
}

void takeFileSettings(const DesktopSettings& file, DesktopOptions& options) {
    // Refers to the base part of options: assigning through it replaces the settings alone and
    // leaves recordPath, configPath, given and the rest as they were.
    DesktopSettings& settings = options;
    // Starts from the file and puts the typed settings back, so a setting without a flag in Given
    // comes from the file.
    DesktopSettings taken = file;
    if (options.given.windowSize) {
        taken.windowWidth = settings.windowWidth;
        taken.windowHeight = settings.windowHeight;
    }
    if (options.given.fullScreen) taken.fullScreen = settings.fullScreen;
    if (options.given.framesPerSecond) taken.framesPerSecond = settings.framesPerSecond;
    if (options.given.screenshotDir) taken.screenshotDir = settings.screenshotDir;
    if (options.given.scale) taken.scale = settings.scale;
    settings = taken;
}

}  // namespace tarnwick::sdl
