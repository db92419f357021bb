/*
 * Feeds argument lists to parseDesktopOptions and checks the options it fills in, the exit status
 * it returns and the text it writes to each stream. Each test goes through parse(), which starts
 * from fresh DesktopOptions, so no call sees what an earlier one left behind. Command lines are
 * merged with a file's settings in a second step, takeFileSettings, which must come after parsing
 * because it depends on which options were given. Neither step opens a window here.
 */
#include "hosts/sdl/desktop_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "version.h"

namespace tarnwick::sdl {
namespace {

// An empty status means the program should go on and fly; a value is the exit status to end with
// at once, 0 after help or version and 2 after a bad command line.
struct Parsed {
    std::optional<int> status;
    DesktopOptions options;
    std::string out;
    std::string errors;
};

// The streams are local to the call, so out and errors hold just what this one parse wrote.
Parsed parse(const std::vector<std::string>& args) {
    Parsed parsed;
    std::ostringstream out, errors;
    parsed.status = parseDesktopOptions(args, parsed.options, out, errors);
    parsed.out = out.str();
    parsed.errors = errors.str();
    return parsed;
}

TEST(DesktopOptions, NoArgumentsFlyAtSixtyFramesASecondInTheDefaultWindow) {
    const Parsed p = parse({});
    // This asks whether the optional holds a value, so a status of 0 would fail here as well: it
    // would mean leaving instead of flying.
    EXPECT_FALSE(p.status);
    EXPECT_EQ(p.options.framesPerSecond, 60);
    EXPECT_FALSE(p.options.fullScreen);
    // The width stays 0 unless --window gives one, and no such small size can be asked for, as
    // even 100x100 is refused.
    EXPECT_EQ(p.options.windowWidth, 0);
    EXPECT_TRUE(p.options.recordPath.empty());
    EXPECT_TRUE(p.options.playPath.empty());
    EXPECT_EQ(p.options.displayTimeoutSeconds, 10);
}

TEST(DesktopOptions, EveryOptionTakesItsValue) {
    // Both spellings are mixed on purpose: --fps=144 carries its value after an equals sign, the
    // others take the next argument.
    const Parsed p = parse({"--fullscreen", "--window", "1280x960", "--fps=144", "--record", "out.txt", "--play",
                            "in.txt", "--screenshots", "/tmp/shots", "--world", "towers.world"});
    ASSERT_FALSE(p.status) << p.errors;
    EXPECT_TRUE(p.options.fullScreen);
    EXPECT_EQ(p.options.windowWidth, 1280);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_EQ(p.options.framesPerSecond, 144);
    EXPECT_EQ(p.options.recordPath, "out.txt");
    EXPECT_EQ(p.options.playPath, "in.txt");
    EXPECT_EQ(p.options.screenshotDir, "/tmp/shots");
    EXPECT_EQ(p.options.worldPath, "towers.world");
    // 0 and 1000 are the two ends of the accepted range; -1 and 1001, just outside it, are among
    // the refused values further down.
    EXPECT_EQ(parse({"--fps", "0"}).options.framesPerSecond, 0);
    EXPECT_EQ(parse({"--fps", "1000"}).options.framesPerSecond, 1000);
    // In decimal as written, never octal: 060 is sixty, and 08 is eight.
    EXPECT_EQ(parse({"--fps", "060"}).options.framesPerSecond, 60);
    // Read as octal, 060 would come out as 48, and 08 would stop after its 0, since 8 is no octal
    // digit.
    EXPECT_EQ(parse({"--fps", "08"}).options.framesPerSecond, 8);
    EXPECT_EQ(parse({"--display-timeout", "3600"}).options.displayTimeoutSeconds, 3600);
}

// Names must match exactly: "Integer" with a capital is refused in the test of bad values.
TEST(DesktopOptions, ScaleTakesEachModeByItsName) {
    EXPECT_EQ(parse({}).options.scale, ScaleMode::Stretch4To3);
    EXPECT_EQ(parse({"--scale", "integer"}).options.scale, ScaleMode::Integer);
    EXPECT_EQ(parse({"--scale=integer-4:3"}).options.scale, ScaleMode::Integer4To3);
    EXPECT_EQ(parse({"--scale", "4:3"}).options.scale, ScaleMode::Stretch4To3);
}

// --force goes together with --write-config here because it is refused when given alone.
TEST(DesktopOptions, TheSettingsFileIsNamedAndWrittenOnlyWhenAsked) {
    const Parsed none = parse({});
    EXPECT_EQ(none.options.configPath, "");
    EXPECT_FALSE(none.options.writeConfig);
    const Parsed p = parse({"--config", "my.toml", "--write-config", "--force"});
    ASSERT_FALSE(p.status) << p.errors;
    EXPECT_EQ(p.options.configPath, "my.toml");
    EXPECT_TRUE(p.options.writeConfig);
    EXPECT_TRUE(p.options.force);
}

// Options that were given must be told apart from options that merely hold their default, as
// comparing values cannot do it: --fps 60 over a file's 30 has to give 60, while no --fps at all
// has to give 30.
TEST(DesktopOptions, TheCommandLineWinsOverTheFileForEverySettingItGives) {
    // In order: width, height, x, y, full screen, frames per second, screenshot folder, scale.
    // Each differs from its default, so a file setting that gets lost on the way shows up in the
    // comparison.
    const DesktopSettings file{1600, 1200, 10, 20, true, 30, "/file/shots", ScaleMode::Integer};
    struct Case {
        std::vector<std::string> args;
        DesktopSettings result;
    };
    // clang-format off
    const Case cases[] = {
        {{}, file},
        {{"--window", "640x480"}, {640, 480, 10, 20, true, 30, "/file/shots", ScaleMode::Integer}},
        {{"--fps", "90"}, {1600, 1200, 10, 20, true, 90, "/file/shots", ScaleMode::Integer}},
        // 60 is the default, and given still wins.
        {{"--fps", "60"}, {1600, 1200, 10, 20, true, 60, "/file/shots", ScaleMode::Integer}},
        {{"--windowed"}, {1600, 1200, 10, 20, false, 30, "/file/shots", ScaleMode::Integer}},
        {{"--screenshots", "here"}, {1600, 1200, 10, 20, true, 30, "here", ScaleMode::Integer}},
        // The default mode, given, wins too.
        {{"--scale", "4:3"}, {1600, 1200, 10, 20, true, 30, "/file/shots", ScaleMode::Stretch4To3}},
        {{"--scale", "integer-4:3"}, {1600, 1200, 10, 20, true, 30, "/file/shots", ScaleMode::Integer4To3}},
        {{"--record", "r.txt", "--config", "c.toml"}, file},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The first case has no arguments, and args[0] of an empty vector is undefined behaviour.
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        Parsed p = parse(c.args);
        ASSERT_FALSE(p.status) << p.errors;
        takeFileSettings(file, p.options);
        // Comparing just the DesktopSettings part leaves out paths such as those of --record and
        // --config, which the file cannot set. That is why the last case still expects the file's
        // settings unchanged.
        EXPECT_EQ(static_cast<const DesktopSettings&>(p.options), c.result);
    }
    // A file that sets nothing leaves the command line's full screen alone.
    Parsed p = parse({"--fullscreen"});
    // Default settings say full screen is off, so copying them over blindly would undo
    // --fullscreen.
    takeFileSettings({}, p.options);
    EXPECT_TRUE(p.options.fullScreen);
}

TEST(DesktopOptions, HelpAndVersionGoToStandardOutputAndExitZero) {
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(help.out.rfind("Usage: tarnwick [OPTION]...\n", 0), 0u) << help.out;
    for (const char* option : {"--fullscreen", "--window", "--fps", "--record", "--play", "--screenshots", "--config",
                               "--write-config", "--force", "--scale"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Where the settings are, and which wins, in the option the man page
    // takes its words from.
    const std::string config = help.out.substr(help.out.find("  --config"));
    // The two spaces before --config pick the option's own entry in the list. The text searched
    // runs from there to the end of the help.
    EXPECT_NE(config.find("$XDG_CONFIG_HOME/tarnwick/tarnwick.toml"), std::string::npos);
    EXPECT_NE(config.find("~/.config/tarnwick/tarnwick.toml"), std::string::npos);
    EXPECT_NE(config.find("win over the file"), std::string::npos);
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tarnwick ") + programVersion + "\n");
}

// Covers unknown options, values out of range or malformed, missing and empty values, repeated
// options, and options that clash or lack their partner. Of a clashing pair the later one is
// named, so --fullscreen --windowed complains about --windowed. After a bare -- the word --fps is
// an operand, refused like flight.txt.
TEST(DesktopOptions, AnUnknownOptionOrABadValueIsNamedThenWhereTheHelpIsAndExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // clang-format off
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "-1"}, "--fps"},
        {{"--fps", "sixty"}, "--fps"},
        {{"--fps", "0x10"}, "--fps"},
        {{"--fps", ""}, "--fps"},
        {{"--record", ""}, "--record"},
        {{"--play", ""}, "--play"},
        {{"--screenshots", ""}, "--screenshots"},
        {{"--display-timeout", "0"}, "--display-timeout"},
        {{"--display-timeout", "3601"}, "--display-timeout"},
        {{"--window", ""}, "--window"},
        {{"--fps"}, "--fps"},
        {{"--fps", "30", "--fps", "60"}, "--fps"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "100x100"}, "--window"},
        {{"--window", "1280x960x2"}, "--window"},
        {{"--fullscreen", "--fullscreen"}, "--fullscreen"},
        {{"--record"}, "--record"},
        {{"flight.txt"}, "flight.txt"},
        {{"--", "--fps"}, "--fps"},
        {{"--config"}, "--config"},
        {{"--config", ""}, "--config"},
        {{"--force"}, "--force"},
        {{"--write-config", "--write-config"}, "--write-config"},
        {{"--fullscreen", "--windowed"}, "--windowed"},
        {{"--scale", "stretch"}, "--scale"},
        {{"--scale", "Integer"}, "--scale"},
        {{"--scale", ""}, "--scale"},
        {{"--scale"}, "--scale"},
        {{"--scale", "integer", "--scale", "4:3"}, "--scale"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.status, 2);
        const std::string first = p.errors.substr(0, p.errors.find('\n'));
        EXPECT_EQ(first.rfind("tarnwick: ", 0), 0u) << first;
        EXPECT_NE(first.find(c.named), std::string::npos) << first;
        // Rebuilding the whole text from its first line proves there are exactly two lines, so one
        // bad argument brings one complaint and not a series of them.
        EXPECT_EQ(p.errors, first + "\nTry 'tarnwick --help' for more information.\n");
        EXPECT_TRUE(p.out.empty());
    }
}

}  // namespace
}  // namespace tarnwick::sdl
