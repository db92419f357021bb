/*
 * These tests turn DesktopSettings into TOML text and hold that text against the settings reader,
 * so writer and reader cannot drift apart unnoticed. The first tests work on strings alone:
 * settingsText makes the text, and readBack parses it and demands that nothing is warned about.
 * The tests on the SettingsWritingToDisk fixture send the same text to files, a device and a pipe
 * inside or outside a temporary folder, and check the exit status together with what went to the
 * output and error streams. Status 0 means written, 1 that the target could not be written, and 2
 * that the request was refused.
 */
#include "hosts/sdl/settings_writing.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

// Parses the text with the reader the program uses. A warning fails the test but does not stop it,
// so the caller's comparison still runs and shows what was read.
DesktopSettings readBack(const std::string& text) {
    std::ostringstream warnings;
    const DesktopSettings settings = readSettingsText(text, "written.toml", warnings);
    EXPECT_EQ(warnings.str(), "") << text;
    return settings;
}

// The cases sit on the edges of the ranges: 320 and 16384 for a size, -32768 and 32767 for a
// place, 1 and 1000 for the frame rate, with 0 besides. One case has x unset and y at 7, so each
// coordinate must be written and read without the other.
TEST(SettingsWriting, WhatIsWrittenReadsBackAsTheSameSettings) {
    // clang-format off
    const DesktopSettings cases[] = {
        {},
        {1280, 960, -20, 40, true, 144, "/tmp/shots", ScaleMode::Integer4To3},
        {320, 16384, -32768, 32767, false, 0, "relative/shots", ScaleMode::Integer},
        {640, 480, std::nullopt, 7, false, 1000, "", ScaleMode::Stretch4To3},
        // Quotes, backslashes, controls and letters of any script in the name.
        {0, 0, std::nullopt, std::nullopt, false, 1, "/tmp/\"a\\b\"\n\t\x1b\x7f/Bilder \xc3\xa9\xe6\x97\xa5", {}},
    };
    // clang-format on
    for (const DesktopSettings& settings : cases) {
        SCOPED_TRACE(settings.screenshotDir);
        EXPECT_EQ(readBack(settingsText(settings)), settings);
    }
}

TEST(SettingsWriting, BindingsReadBackAsTheSame) {
    DesktopSettings settings;
    Bindings& bound = settings.bindings;
    bound.keys[int(Action::climb)] = {SDL_SCANCODE_KP_8, SDL_SCANCODE_LSHIFT};
    // Space is bound to this action by default, so the empty list must come back empty and not as
    // the default.
    bound.keys[int(Action::end)] = {};
    bound.keys[int(Action::scale)] = {SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_BACKSLASH};  // quote and backslash
    // The second argument of an axis is its direction, 1 or -1, which the text carries as a sign
    // before the name, as in "+righttrigger" or "-leftx".
    bound.pad[int(Action::screenshot)] = {PadControl::axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1),
                                          PadControl::button(SDL_CONTROLLER_BUTTON_GUIDE)};
    bound.pad[int(Action::left)] = {PadControl::axis(SDL_CONTROLLER_AXIS_RIGHTY, -1)};
    // 0.0 and 0.9 are the ends of the range. 0.123456789 needs its digits kept: cut to six places
    // it would come back as 0.123457, another value.
    for (const double deadZone : {0.0, 0.25, 0.9, defaultDeadZone, 0.123456789}) {
        bound.deadZone = deadZone;
        EXPECT_EQ(readBack(settingsText(settings)), settings) << deadZone;
    }
}

TEST(SettingsWriting, TheBindingsInForceAreWrittenWithTheActionsAndHowToNameKeys) {
    const std::string text = settingsText({});
    // Each text ends in a line end, so nothing may follow the value. The key and pad sections both
    // have a "left"; their values tell them apart. Here "fullscreen" is an action with no pad
    // control, not the setting of that name.
    for (const char* line : {"[keys]\n", "left = [\"Left\"]\n", "climb = [\"A\"]\n", "end = [\"Space\"]\n",
                             "scale = [\"F10\"]\n", "[pad]\n", "left = [\"-leftx\", \"dpleft\"]\n",
                             "end = [\"start\"]\n", "fullscreen = []\n", "dead_zone = 0.3333333333333333\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Walks the whole list of actions, so one that is added but not written fails here.
    for (const Action action : allActions) EXPECT_NE(text.find(actionName(action)), std::string::npos);
    for (const char* rule : {"by its place", "\"Keypad 8\"", "\"+righttrigger\"", "0.0 to 0.9"}) {
        EXPECT_NE(text.find(rule), std::string::npos) << rule;
    }
}

TEST(SettingsWriting, EverySettingComesWithItsCommentAndUnsetOnesAsExamples) {
    const std::string text = settingsText({});
    // Settings with a default in force are written as live lines, unset ones as an example behind
    // "# ".
    for (const char* line : {"fps = 60\n", "scale = \"4:3\"\n", "fullscreen = false\n", "# screenshots = \"",
                             "# width = 1280\n", "# height = 960\n", "# x = 0\n", "# y = 0\n", "[window]\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Each setting's line follows a comment that gives its range.
    for (const char* range : {"1 to 1000", "\"integer-4:3\"", "320 to 16384", "-32768 to\n# 32767", "true or false"}) {
        // The range of a place is matched across a line break inside the comment, so wrapping that
        // comment elsewhere fails this check.
        EXPECT_NE(text.find(range), std::string::npos) << range;
    }
    // Taking the # away gives settings that are read.
    std::string uncommented = text;
    for (const char* key : {"width", "height", "x", "y"}) {
        const std::string line = std::string("# ") + key + " = ";
        // Turns "# width = 1280" into "width = 1280". If an example is missing, find gives npos
        // and replace throws, which fails the test.
        uncommented.replace(uncommented.find(line), line.size(), std::string(key) + " = ");
    }
    // readBack also checks that the examples raise no warning, so they must lie within their own
    // ranges.
    const DesktopSettings taken = readBack(uncommented);
    EXPECT_EQ(taken.windowWidth, 1280);
    EXPECT_EQ(taken.windowX, 0);
}

class SettingsWritingToDisk : public testing::TempFolderTest {
protected:
    struct Written {
        int status;
        std::string out;
        std::string errors;
    };
    // Collects both streams apart, so a test can tell a success message from a reason for failure.
    // The replace flag stands for --force.
    Written write(const std::string& path, const DesktopSettings& settings, bool replace) {
        std::ostringstream out, errors;
        const int status = writeSettingsFile(path, settings, replace, out, errors);
        return {status, out.str(), errors.str()};
    }
    // Gives an empty string when the file cannot be opened, so a missing file shows up as a
    // difference from the expected text.
    static std::string contents(const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(SettingsWritingToDisk, MakesTheFoldersForTheOwnerAlone) {
    // Neither "config" nor the folder inside it exists yet, so the write has to make two levels.
    const std::string path = (dir / "config/tarnwick/tarnwick.toml").string();
    DesktopSettings settings;
    settings.framesPerSecond = 30;
    const Written written = write(path, settings, false);
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(written.out, "tarnwick: the settings are written to " + path + "\n");
    EXPECT_EQ(contents(path), settingsText(settings));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "config/tarnwick").c_str(), &info), 0);
    // The mask leaves the permission bits; 0700 lets the owner in and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SettingsWritingToDisk, AFileThereIsKeptUnlessReplacing) {
    const std::string path = (dir / "tarnwick.toml").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the write below looks at it.
    std::ofstream(path) << "fps = 30\n";
    DesktopSettings settings;
    settings.fullScreen = true;
    const Written refused = write(path, settings, false);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors, "tarnwick: " + path + " exists; --force replaces it\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(contents(path), "fps = 30\n");

    const Written replaced = write(path, settings, true);
    EXPECT_EQ(replaced.status, 0) << replaced.errors;
    // Anything left of the old text would show: "fps = 30" differs from the default rate that
    // settings holds.
    EXPECT_EQ(readBack(contents(path)), settings);
}

TEST_F(SettingsWritingToDisk, APipeOrADeviceTakesTheTextWithoutForceAndAPipeNoOneReadsIsRefused) {
    // The device exists and replace is false, yet this is no refusal: the rule that keeps an
    // existing file does not cover it.
    const Written toDevice = write("/dev/null", {}, false);
    EXPECT_EQ(toDevice.status, 0) << toDevice.errors;
    EXPECT_EQ(toDevice.out, "tarnwick: the settings are written to /dev/null\n");

    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Once, this waited for a reader for ever.
    const Written unread = write(fifo, {}, false);
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.errors, "tarnwick: cannot write " + fifo + ": it is a pipe that no one reads\n");

    // Without O_NONBLOCK this open would wait for a writer, and the writer comes only later in
    // this same thread.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The write ends before anything is read, so the whole text must fit in the pipe's buffer.
    const Written read = write(fifo, {}, false);
    EXPECT_EQ(read.status, 0) << read.errors;
    std::string received(65536, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed read gives -1, which becomes an empty string here rather than a huge size.
    received.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(received, settingsText({}));
}

TEST_F(SettingsWritingToDisk, WhatCannotBeWrittenIsRefusedWithTheReason) {
    // A plain file stands where a folder is needed, so the path below it cannot be made. Replacing
    // is allowed, which rules out the refusal for an existing file.
    const std::string blocker = (dir / "file").string();
    std::ofstream(blocker) << "";
    const Written underFile = write(blocker + "/tarnwick.toml", {}, true);
    EXPECT_EQ(underFile.status, 1);
    EXPECT_NE(underFile.errors.find(blocker), std::string::npos) << underFile.errors;

    // TOML holds only UTF-8, so such a name could not be read back.
    DesktopSettings notUtf8;
    // The byte 0xff occurs nowhere in valid UTF-8.
    notUtf8.screenshotDir = "/tmp/\xff";
    const std::string path = (dir / "tarnwick.toml").string();
    const Written refused = write(path, notUtf8, true);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("not UTF-8"), std::string::npos) << refused.errors;
    // The refusal must leave nothing behind, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tarnwick::sdl
