/*
 * These tests feed settings text to the reader and compare both results exactly: the settings and
 * the warnings it prints. The first half passes text straight to readSettingsText; the fixture at
 * the end writes files into a temporary folder and goes through readSettingsFile. Expected
 * settings are written as changes to the defaults, so a value that was refused must show up as its
 * default. Key and pad conflicts are compared the other way round, from each control to the action
 * holding it, which exposes a control held twice.
 */
#include "hosts/sdl/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

// Settings and warnings of one read are kept together, because a refused value shows in both: a
// default in the settings and a line in the warnings.
struct Read {
    DesktopSettings settings;
    std::string warnings;
};

// The name "s.toml" passed here is the one the expected warnings begin with, as in "tarnwick:
// s.toml:2:"; changing it breaks the tables below.
Read readText(const std::string& text) {
    Read read;
    std::ostringstream warnings;
    read.settings = readSettingsText(text, "s.toml", warnings);
    read.warnings = warnings.str();
    return read;
}

// Starts from the defaults, so a case states only what its text changes. The parameter is a plain
// function pointer, so only lambdas without captures can be passed.
DesktopSettings with(void (*change)(DesktopSettings&)) {
    DesktopSettings settings;
    change(settings);
    return settings;
}

// One text with its expected outcome. Settings of {} mean that everything stays at its default,
// and warnings ending in an open bracket are only the beginning of the expected line.
struct FileCase {
    const char* what;
    std::string text;
    std::string warnings;
    DesktopSettings settings;
};

TEST(SettingsFile, EachSettingIsTakenAndEachProblemNamedWithItsLineWhileTheRestStand) {
    // clang-format off
    const FileCase cases[] = {
        {"empty", "", "", {}},
        {"every setting",
         "fps = 144\nscreenshots = \"/tmp/shots\"\nscale = \"integer-4:3\"\n"
         "[window]\nwidth = 1280\nheight = 960\nx = -20\ny = 40\nfullscreen = true\n", "",
         with([](DesktopSettings& s) {
             // The values go by position: width, height, x, y, full screen, frames per second,
             // screenshot folder, scale. A field inserted among them in DesktopSettings would
             // shift the rest. What is not listed, such as the bindings, stays at its default.
             s = {1280, 960, -20, 40, true, 144, "/tmp/shots", ScaleMode::Integer4To3};
         })},
        {"limits", "fps = 0\n[window]\nwidth = 320\nheight = 16384\nx = -32768\ny = 32767\n", "",
         with([](DesktopSettings& s) { s = {320, 16384, -32768, 32767, false, 0, "", ScaleMode::Stretch4To3}; })},
        {"inline window table", "window = { fullscreen = true }\n", "",
         with([](DesktopSettings& s) { s.fullScreen = true; })},
        {"unknown keys", "fps = 30\nfoo = 1\n[window]\nbar = 2\n[sound]\n",
         "tarnwick: s.toml:2: unknown key \"foo\"\n"
         "tarnwick: s.toml:4: unknown key \"window.bar\"\n"
         "tarnwick: s.toml:5: unknown key \"sound\"\n",
         with([](DesktopSettings& s) { s.framesPerSecond = 30; })},
        {"fps out of range, in the file's order", "scale = \"5:4\"\nfps = 2000\n",
         "tarnwick: s.toml:1: scale must be \"4:3\", \"integer\" or \"integer-4:3\", found \"5:4\"\n"
         "tarnwick: s.toml:2: fps must be 0 to 1000, found 2000\n", {}},
        {"fps below the range", "fps = -1\n", "tarnwick: s.toml:1: fps must be 0 to 1000, found -1\n", {}},
        {"fps as text", "fps = \"60\"\n", "tarnwick: s.toml:1: fps must be 0 to 1000, found \"60\"\n", {}},
        {"fps as a fraction", "fps = 60.0\n", "tarnwick: s.toml:1: fps must be 0 to 1000, found 60.0\n", {}},
        {"fps beyond int", "fps = 4294967356\n",
         "tarnwick: s.toml:1: fps must be 0 to 1000, found 4294967356\n", {}},
        {"bad window values", "[window]\nwidth = 319\nheight = 960\nx = 40000\ny = [1]\nfullscreen = \"yes\"\n",
         "tarnwick: s.toml:2: window.width must be 320 to 16384, found 319\n"
         "tarnwick: s.toml:4: window.x must be -32768 to 32767, found 40000\n"
         "tarnwick: s.toml:5: window.y must be -32768 to 32767, found a list\n"
         "tarnwick: s.toml:6: window.fullscreen must be true or false, found \"yes\"\n", {}},
        {"the window not kept", "[window]\nremember = false\n", "",
         with([](DesktopSettings& s) { s.keepWindow = false; })},
        {"remember as a number", "[window]\nremember = 0\n",
         "tarnwick: s.toml:2: window.remember must be true or false, found 0\n", {}},
        {"a side without the other", "[window]\nheight = 960\n",
         "tarnwick: s.toml:2: window.height needs window.width beside it\n", {}},
        {"window not a table", "window = 5\n",
         "tarnwick: s.toml:1: window must be a table ([window] and its keys under it), found 5\n", {}},
        {"empty folder", "screenshots = \"\"\n",
         "tarnwick: s.toml:1: screenshots must be a folder's name in quotes, found \"\"\n", {}},
        {"folder with a NUL", "screenshots = \"/tmp\\u0000x\"\n",
         "tarnwick: s.toml:1: screenshots must be a folder's name in quotes, found \"/tmp\\x00x\"\n", {}},
        {"control characters printed safely", "\"\\u001b[2J\" = 1\n",
         "tarnwick: s.toml:1: unknown key \"\\x1B[2J\"\n", {}},
        {"bindings",
         "[keys]\nclimb = [\"W\", \"keypad 8\", \"W\"]\nend = [\"Escape\", \"Space\"]\n"
         "[pad]\ndescend = [\"x\", \"+lefttrigger\"]\nleft = []\ndead_zone = 0.25\n", "",
         with([](DesktopSettings& s) {
             // The text names "W" twice and the list holds it once, at its first place. "keypad 8"
             // in small letters still finds the key.
             s.bindings.keys[int(Action::climb)] = {SDL_SCANCODE_W, SDL_SCANCODE_KP_8};
             s.bindings.keys[int(Action::end)] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE};
             // An axis is bound together with the way it is pushed, so the plus sign in
             // "+lefttrigger" becomes the 1 here. A trigger has no other way, and a later case
             // expects "-lefttrigger" to be refused.
             s.bindings.pad[int(Action::descend)] = {PadControl::button(SDL_CONTROLLER_BUTTON_X),
                                                     PadControl::axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)};
             // An empty list is a valid choice: it unbinds the action without a warning. That
             // differs from a list with an unusable name, which leaves the default in place.
             s.bindings.pad[int(Action::left)] = {};
             // dead_zone stands in [pad] among the actions but is a number, so it must be picked
             // out before the remaining keys are taken for action names.
             s.bindings.deadZone = 0.25;
         })},
        {"unknown action", "[keys]\njump = [\"J\"]\nclimb = [\"W\"]\n",
         "tarnwick: s.toml:2: unknown action \"keys.jump\" (the actions are left, right, forward, back, climb, "
         "descend, end, fullscreen, screenshot, scale)\n",
         with([](DesktopSettings& s) { s.bindings.keys[int(Action::climb)] = {SDL_SCANCODE_W}; })},
        {"unknown names keep the action's default",
         "[keys]\nclimb = [\"W\", \"Wubble\"]\n[pad]\nend = [\"select\", \"-lefttrigger\", 3]\nback = [\"+lefty\"]\n",
         "tarnwick: s.toml:2: keys.climb: \"Wubble\" is not a key's name (SDL's names of the keys' places: \"A\", "
         "\"Left\", \"Space\", \"F11\", \"Keypad 8\", ...)\n"
         "tarnwick: s.toml:4: pad.end: \"select\" is not a pad control (a button, as \"a\" or \"dpleft\", or an axis "
         "with the way it is pushed, as \"-leftx\" or \"+righttrigger\")\n"
         "tarnwick: s.toml:4: pad.end: \"-lefttrigger\" is not a pad control (a button, as \"a\" or \"dpleft\", or an "
         "axis with the way it is pushed, as \"-leftx\" or \"+righttrigger\")\n"
         "tarnwick: s.toml:4: pad.end must be a list of names in quotes, as [\"a\"], found 3\n",
         with([](DesktopSettings& s) {
             // Only back changes. One bad name discards its whole list, so climb does not get "W"
             // although that name is good, and pad.end keeps its default. The good list for back
             // replaces both of its defaults, "+lefty" and "dpdown", with "+lefty" alone.
             s.bindings.pad[int(Action::back)] = {PadControl::axis(SDL_CONTROLLER_AXIS_LEFTY, 1)};
         })},
        {"a key moved from its default action stays moved", "[keys]\nclimb = [\"W\"]\nend = [\"A\"]\n", "",
         with([](DesktopSettings& s) {
             // "A" is climb's default key. Once climb has moved to "W", end may take "A" without a
             // warning, and climb must not get it back.
             s.bindings.keys[int(Action::climb)] = {SDL_SCANCODE_W};
             s.bindings.keys[int(Action::end)] = {SDL_SCANCODE_A};
         })},
        {"bindings not a table", "keys = [\"A\"]\npad = 1\n",
         "tarnwick: s.toml:1: keys must be a table ([keys] and its bindings under it), found a list\n"
         "tarnwick: s.toml:2: pad must be a table ([pad] and its bindings under it), found 1\n", {}},
        {"an action not a list", "[keys]\nclimb = \"W\"\n",
         "tarnwick: s.toml:2: keys.climb must be a list of names in quotes, as [\"A\"], found \"W\"\n", {}},
        {"dead zone at its limits", "[pad]\ndead_zone = 0\n", "",
         with([](DesktopSettings& s) { s.bindings.deadZone = 0.0; })},
        {"dead zone at its limits", "[pad]\ndead_zone = 0.9\n", "",
         with([](DesktopSettings& s) { s.bindings.deadZone = 0.9; })},
        {"dead zone past 0.9", "[pad]\ndead_zone = 0.95\n",
         "tarnwick: s.toml:2: pad.dead_zone must be 0.0 to 0.9 of the stick's travel, found 0.95\n", {}},
        {"dead zone below 0", "[pad]\ndead_zone = -0.1\n",
         "tarnwick: s.toml:2: pad.dead_zone must be 0.0 to 0.9 of the stick's travel, found -0.1\n", {}},
        {"dead zone as text", "[pad]\ndead_zone = \"a third\"\n",
         "tarnwick: s.toml:2: pad.dead_zone must be 0.0 to 0.9 of the stick's travel, found \"a third\"\n", {}},
        {"invalid TOML drops every setting", "fps = 30\n[window]\nwidth = = 3\n",
         "tarnwick: s.toml:3: not TOML (", {}},
        {"a key given twice is invalid TOML", "fps = 30\nfps = 40\n", "tarnwick: s.toml:2: not TOML (", {}},
        {"not UTF-8", "screenshots = \"\xff\"\n", "tarnwick: s.toml:1: not TOML (", {}},
    };
    // clang-format on
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readText(c.text);
        // A complete expectation is either empty or ends with a newline, so a final open bracket
        // can mark the cases where only the start is known. Searching backwards from position 0
        // matches at the very beginning or not at all.
        if (c.warnings.ends_with("(")) {
            // toml++ words the reason; the line and the outcome are ours.
            EXPECT_EQ(read.warnings.rfind(c.warnings, 0), 0u) << read.warnings;
            EXPECT_TRUE(read.warnings.ends_with("); every setting is left at its default\n")) << read.warnings;
            // One newline means one warning on one line: the parser's reason must not spread over
            // several, and no other problem may be reported beside it.
            EXPECT_EQ(std::count(read.warnings.begin(), read.warnings.end(), '\n'), 1);
        } else {
            EXPECT_EQ(read.warnings, c.warnings);
        }
        // The whole structure is compared, so a stray change to an unrelated setting fails too.
        // For invalid TOML this also shows that a valid "fps = 30" ahead of the error was not
        // applied.
        EXPECT_EQ(read.settings, c.settings);
    }
}

// Every key or pad control bound, by name, with the name of its action: a
// key bound to two actions would be there twice.
using HeldBy = std::multimap<std::string, std::string>;

// Turns the table from action to controls into one from control to action. The callable gives the
// control's name, so the same code serves keys and pad controls. An action with nothing bound
// leaves no entry.
template <typename T, typename Name>
HeldBy heldBy(const std::array<std::vector<T>, actionCount>& bound, Name name) {
    // A multimap keeps both entries when two actions hold the same control; a plain map would drop
    // the second and hide the conflict.
    HeldBy held;
    for (const Action action : allActions) {
        for (const T& item : bound[int(action)]) held.emplace(name(item), actionName(action));
    }
    return held;
}

// The defaults with each key named moved to its action, or to none ("").
using Moves = std::vector<std::pair<std::string, std::string>>;
// Works on its own copy, so the caller's table is untouched. With {"W", "climb"} and {"A", ""},
// "W" is added under climb and "A" disappears, while the other defaults remain.
HeldBy moved(HeldBy held, const Moves& moves) {
    for (const auto& [item, action] : moves) {
        // Erasing by name removes all holders of the control, so a moved key does not stay with
        // its default action as well. For a control that nothing holds it does nothing.
        held.erase(item);
        if (!action.empty()) held.emplace(item, action);
    }
    return held;
}

// The two lists of moves give only the differences from the defaults; an empty list expects that
// side to be untouched.
struct ConflictCase {
    const char* what;
    std::string text;
    Moves keys;
    Moves pad;
    std::string warnings;
};

// The list that comes first in the file gets a disputed control, whatever the order of the
// actions. A later list keeps its other names, and if none remain the action returns to those of
// its defaults that are still free. Where end takes "W" and "C", climb loses "W" and returns to
// "A", but descend loses "C", which is also its default, and is left with none. Taking a default
// from an action the file does not mention is allowed, with a warning if that action ends up
// empty.
TEST(SettingsFile, AKeyNamedTwiceGoesToTheFirstActionAndNoActionIsLeftWithoutTheKeysItWasGiven) {
    // clang-format off
    const ConflictCase cases[] = {
        {"W named by climb and descend goes to climb; descend goes back to C",
         "[keys]\nclimb = [\"W\"]\ndescend = [\"W\"]\n", {{"W", "climb"}, {"A", ""}}, {},
         "tarnwick: s.toml:3: \"W\" is bound to keys.climb first; keys.descend does not get it and goes back to "
         "its default, \"C\"\n"},
        {"first in the file, not by name", "[keys]\ndescend = [\"W\"]\nclimb = [\"W\"]\n",
         {{"W", "descend"}, {"C", ""}}, {},
         "tarnwick: s.toml:3: \"W\" is bound to keys.descend first; keys.climb does not get it and goes back to "
         "its default, \"A\"\n"},
        {"first on one line", "keys = { scale = [\"W\"], climb = [\"W\", \"Q\"] }\n",
         {{"W", "scale"}, {"F10", ""}, {"Q", "climb"}, {"A", ""}}, {},
         "tarnwick: s.toml:1: \"W\" is bound to keys.scale first; keys.climb does not get it\n"},
        {"a key repeated in one action counts once",
         "[keys]\nend = [\"Space\", \"Space\", \"Space\", \"Space\", \"Q\"]\n", {{"Q", "end"}}, {}, ""},
        {"a rebinding takes a default key from an action the file leaves alone", "[keys]\nclimb = [\"Space\"]\n",
         {{"Space", "climb"}, {"A", ""}}, {},
         "tarnwick: s.toml:2: keys.climb takes \"Space\" from keys.end, which is left with no key\n"},
        {"two actions swap their keys", "[keys]\nclimb = [\"Space\"]\nend = [\"A\"]\n",
         {{"Space", "climb"}, {"A", "end"}}, {}, ""},
        {"both lose; a default comes back only where no other action holds it",
         "[keys]\nend = [\"W\", \"C\"]\nclimb = [\"W\"]\ndescend = [\"C\"]\n",
         {{"W", "end"}, {"C", "end"}, {"Space", ""}}, {},
         "tarnwick: s.toml:3: \"W\" is bound to keys.end first; keys.climb does not get it and goes back to its "
         "default, \"A\"\n"
         "tarnwick: s.toml:4: \"C\" is bound to keys.end first; keys.descend does not get it and is left with no "
         "key\n"},
        {"losses and rebindings together", "[keys]\nend = [\"Escape\", \"A\"]\nscale = [\"W\"]\ndescend = [\"W\", \"Up\"]\n",
         {{"Escape", "end"}, {"A", "end"}, {"Space", ""}, {"W", "scale"}, {"F10", ""}, {"Up", "descend"}, {"C", ""}},
         {},
         "tarnwick: s.toml:2: keys.end takes \"A\" from keys.climb, which is left with no key\n"
         "tarnwick: s.toml:4: \"W\" is bound to keys.scale first; keys.descend does not get it\n"
         "tarnwick: s.toml:4: keys.descend takes \"Up\" from keys.forward, which is left with no key\n"},
        {"pad controls the same", "[pad]\nclimb = [\"y\"]\ndescend = [\"y\", \"y\"]\nend = [\"a\"]\n", {},
         {{"y", "climb"}, {"a", "end"}, {"start", ""}},
         "tarnwick: s.toml:3: \"y\" is bound to pad.climb first; pad.descend does not get it and goes back to its "
         "default, \"b\"\n"},
        {"a control lost back to both defaults, one taken from an action left alone",
         "[pad]\nclimb = [\"x\"]\nleft = [\"x\"]\nback = [\"start\"]\n", {},
         {{"x", "climb"}, {"a", ""}, {"start", "back"}, {"+lefty", ""}, {"dpdown", ""}},
         "tarnwick: s.toml:3: \"x\" is bound to pad.climb first; pad.left does not get it and goes back to its "
         "defaults, \"-leftx\" and \"dpleft\"\n"
         "tarnwick: s.toml:4: pad.back takes \"start\" from pad.end, which is left with no control\n"},
        {"a default back only where it is free", "[pad]\nend = [\"dpright\"]\nright = [\"dpright\"]\n", {},
         {{"dpright", "end"}, {"start", ""}},
         "tarnwick: s.toml:3: \"dpright\" is bound to pad.end first; pad.right does not get it and goes back to its "
         "default, \"+leftx\"\n"},
    };
    // clang-format on
    const Bindings defaults;
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readText(c.text);
        EXPECT_EQ(read.warnings, c.warnings);
        // Whole tables are compared, so this also catches a key that moved without being listed in
        // the case.
        EXPECT_EQ(heldBy(read.settings.bindings.keys, keyName), moved(heldBy(defaults.keys, keyName), c.keys));
        // The pad is checked even where a case binds only keys, and the keys where it binds only
        // pad controls, so neither side may disturb the other.
        EXPECT_EQ(heldBy(read.settings.bindings.pad, padControlName),
                  moved(heldBy(defaults.pad, padControlName), c.pad));
    }
}

// The name holds an escape and a bell character, which a terminal would act on instead of showing.
// Both must come out as a backslash, x and two hexadecimal digits, \x1B and \x07, with the
// printable characters between them unchanged.
TEST(SettingsFile, TheFileIsNamedInPrintableText) {
    std::ostringstream warnings;
    readSettingsText("foo = 1\n", "/tmp/\x1b]0;x\a.toml", warnings);
    EXPECT_EQ(warnings.str(), "tarnwick: /tmp/\\x1B]0;x\\x07.toml:1: unknown key \"foo\"\n");
}

// Each mode's name must lead back to the same mode, both by direct lookup and through a settings
// file, so the names printed and the names accepted cannot drift apart.
TEST(SettingsFile, ScaleModesGoByTheirNames) {
    for (const ScaleMode mode : {ScaleMode::Stretch4To3, ScaleMode::Integer, ScaleMode::Integer4To3}) {
        EXPECT_EQ(scaleModeNamed(scaleModeName(mode)), mode);
        EXPECT_EQ(readText("scale = \"" + std::string(scaleModeName(mode)) + "\"\n").settings.scale, mode);
    }
    // The round trip above would still pass if a name were changed on both sides. The literal
    // holds the spelling that settings files use.
    EXPECT_EQ(scaleModeName(ScaleMode::Integer4To3), "integer-4:3");
    // Lookup minds the case of letters: "integer" is a mode's name, "Integer" finds none.
    EXPECT_FALSE(scaleModeNamed("Integer"));
}

TEST(SettingsFile, TheWindowsScaleWinsOverTheOneAtTheTop) {
    EXPECT_EQ(readText("[window]\nscale = \"integer\"\n").settings.scale, ScaleMode::Integer);
    const Read both = readText("scale = \"integer\"\n[window]\nscale = \"integer-4:3\"\n");
    EXPECT_EQ(both.settings.scale, ScaleMode::Integer4To3);
    EXPECT_EQ(both.warnings, "tarnwick: s.toml:1: scale is set in [window] too, which is the one taken\n");
    const Read bad = readText("scale = \"integer\"\n[window]\nscale = 3\n");
    EXPECT_EQ(bad.settings.scale, ScaleMode::Integer);
    EXPECT_EQ(bad.warnings,
              "tarnwick: s.toml:3: window.scale must be \"4:3\", \"integer\" or \"integer-4:3\", found 3\n");
}

// Adds the step from a path to its text. Files go into dir, the folder that the base fixture
// provides.
class SettingsFileOnDisk : public testing::TempFolderTest {
protected:
    // Like readText, but the path itself is the name in the warnings, and the caller chooses
    // whether a missing file is worth one.
    Read readFile(const std::string& path, MissingFile missing) {
        Read read;
        std::ostringstream warnings;
        read.settings = readSettingsFile(path, missing, warnings);
        read.warnings = warnings.str();
        return read;
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed to a reader.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(SettingsFileOnDisk, AFileIsReadAndNamedInItsWarnings) {
    const std::string path = write("tarnwick.toml", "fps = 30\nfps2 = 1\n");
    // Quiet silences the absence of the file, not what is wrong inside it: the unknown key is
    // still reported.
    const Read read = readFile(path, MissingFile::Quiet);
    EXPECT_EQ(read.settings.framesPerSecond, 30);
    EXPECT_EQ(read.warnings, "tarnwick: " + path + ":2: unknown key \"fps2\"\n");
}

TEST_F(SettingsFileOnDisk, AMissingFileIsQuietOnlyWhereAsked) {
    const std::string path = (dir / "none.toml").string();
    EXPECT_EQ(readFile(path, MissingFile::Quiet).warnings, "");
    // Here the folder on the way is missing as well, and that counts as a missing file too.
    EXPECT_EQ(readFile(path + "/below", MissingFile::Quiet).warnings, "");
    // The same path with Warn gives the system's reason in brackets, and the settings are the
    // plain defaults.
    const Read named = readFile(path, MissingFile::Warn);
    EXPECT_EQ(
        named.warnings,
        "tarnwick: " + path + ": cannot be read (No such file or directory); every setting is left at its default\n");
    EXPECT_EQ(named.settings, DesktopSettings{});
}

// Quiet covers only a file that is not there. Something that exists but cannot be used as a
// settings file is reported even so, each kind with its own words.
TEST_F(SettingsFileOnDisk, WhatCannotBeReadIsWarnedAboutEvenAtTheDefaultPlace) {
    const std::string folder = (dir / "folder.toml").string();
    std::filesystem::create_directory(folder);
    const std::string fifo = (dir / "fifo.toml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The comment line alone is 2 + 1048576 bytes, already past 1 MiB. The text is otherwise valid
    // TOML, so size is the only ground for refusal, and the fps line at its end would show if the
    // file were read after all.
    const std::string large = write("large.toml", "# " + std::string(1024 * 1024, 'x') + "\nfps = 30\n");
    const std::string tail = "; every setting is left at its default\n";
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {folder, "is a folder, not a file"},
        // Never opened for reading in earnest: no writer would ever come.
        {fifo, "is not a regular file"},
        {large, "is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Read with Quiet on purpose, since that is the setting under which a warning could
        // wrongly be swallowed.
        const Read read = readFile(c.path, MissingFile::Quiet);
        EXPECT_EQ(read.warnings, "tarnwick: " + c.path + ": " + c.problem + tail);
        EXPECT_EQ(read.settings, DesktopSettings{});
    }
}

TEST_F(SettingsFileOnDisk, AFileWithoutReadPermissionIsWarnedAbout) {
    // Permission bits do not stop root from reading, so the expected failure would not occur
    // there.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const std::string path = write("locked.toml", "fps = 30\n");
    // Mode 0 takes the read permission from the owner as well, who is the user running the test.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const Read read = readFile(path, MissingFile::Quiet);
    EXPECT_EQ(read.warnings,
              "tarnwick: " + path + ": cannot be read (Permission denied); every setting is left at its default\n");
    // The file holds a valid fps of 30, so the default here shows that nothing was taken from it.
    EXPECT_EQ(read.settings.framesPerSecond, defaultFramesPerSecond);
}

}  // namespace
}  // namespace tarnwick::sdl
