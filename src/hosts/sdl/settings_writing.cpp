/*
 * Turns a DesktopSettings into commented TOML and stores it at a path in one atomic step. The text
 * is built in memory first: settingsText writes the top keys and [window], then hands the stream
 * to bindingsText for [keys] and [pad]. writeSettingsFile parses that text back before it touches
 * the disk, so a text that would not load as the same settings is refused early. Then come the
 * folders, the open, the write and the commit, each needing the one before.
 */
#include "hosts/sdl/settings_writing.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/native/atomic_file.h"
#include "hosts/native/command_line.h"
#include "hosts/native/path_target.h"
#include "hosts/sdl/settings_path.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

// For failures of the system. Those the user can cure with another name or option return exitUsage
// instead.
constexpr int exitFailure = 1;

// A TOML basic string. Control characters are escaped, since TOML allows
// none raw; other bytes go as they are, and a name that is not UTF-8 then
// fails to read back (see writeSettingsFile).
std::string tomlString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // control characters below. As unsigned it is 195 and goes through as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// "key = value", or the line commented out with an example when the
// setting is left to its default.
void line(std::ostream& text, const char* key, bool set, const std::string& value, const std::string& example) {
    // Both value and example must already be TOML, strings with their quotes on. An unset width
    // with the example 1280 gives "# width = 1280".
    text << (set ? "" : "# ") << key << " = " << (set ? value : example) << '\n';
}

// Every folder above path that is missing, made for the owner alone, as
// the XDG rules ask of the configuration folder. False with a reason.
// Each action's list of names, as the file gives them.
template <typename T, typename Name>
void bindingLines(std::ostream& text, const std::array<std::vector<T>, actionCount>& bound, Name name) {
    // An action with nothing bound still gets its line, "end = []". Left out, it would read back
    // with its default.
    for (const Action action : allActions) {
        text << actionName(action) << " = [";
        // The action's own number is the index, so it must stay between 0 and actionCount - 1.
        const std::vector<T>& list = bound[static_cast<int>(action)];
        for (size_t i = 0; i < list.size(); ++i) text << (i ? ", " : "") << tomlString(name(list[i]));
        text << "]\n";
    }
}

// Must follow the last [window] key, because a TOML key belongs to the nearest header above it.
// The explanations are fixed text and do not follow the bindings passed in, so a change to the
// actions or their defaults has to be made here as well.
void bindingsText(std::ostream& text, const Bindings& bindings) {
    text << "\n"
            "# What the keys and a game pad's controls do. Each action has a list of\n"
            "# them, [] for none, and each key or control does one action at most,\n"
            "# the first that names it.\n"
            "# The actions: left, right, forward and back hold the stick over; climb\n"
            "# and descend; end ends the flight (SPACE ends it only while it is bound\n"
            "# here, and otherwise starts the flight from the title as any key does);\n"
            "# fullscreen switches full screen (Alt+Enter always does too); screenshot\n"
            "# saves one; scale steps to the next way the picture fills the window.\n"
            "[keys]\n"
            "# A key goes by its place on the keyboard, whatever the layout types\n"
            "# there, under SDL's name for that place: \"A\" to \"Z\", \"0\" to \"9\",\n"
            "# \"Left\", \"Right\", \"Up\", \"Down\", \"Space\", \"Return\", \"Escape\",\n"
            "# \"Tab\", \"Left Shift\", \"Right Ctrl\", \"F1\" to \"F12\", \"Keypad 8\"...\n"
            "# While climb and descend are left as they are below, the keys that type\n"
            "# A and C climb and descend too, on a layout that puts those letters at\n"
            "# other places.\n";
    bindingLines(text, bindings.keys, keyName);
    text << "\n"
            "[pad]\n"
            "# A pad with the standard layout, under SDL's names for its controls.\n"
            "# Buttons: \"a\" (south), \"b\" (east), \"x\" (west), \"y\" (north), \"back\",\n"
            "# \"guide\", \"start\", \"leftstick\", \"rightstick\", \"leftshoulder\",\n"
            "# \"rightshoulder\", \"dpup\", \"dpdown\", \"dpleft\", \"dpright\". An axis\n"
            "# with the way it is pushed in front: \"-leftx\" left, \"+leftx\" right,\n"
            "# \"-lefty\" forward, \"+lefty\" back, the same for \"rightx\" and \"righty\",\n"
            "# and \"+lefttrigger\", \"+righttrigger\" pressed. An axis climbs, descends,\n"
            "# ends or works the window once it is past the dead zone. Any button\n"
            "# starts the flight. A pad without the standard layout always flies on\n"
            "# its first two axes and buttons 0 and 1.\n";
    bindingLines(text, bindings.pad, [](const PadControl& control) { return padControlName(control); });
    // The limit comes from maxDeadZoneText, so the explanation keeps to the one the settings code
    // states. The value goes through tomlFloat because a stream's usual six digits would turn a
    // third into 0.333333, which reads back as another number. Standing after the [pad] lists,
    // dead_zone belongs to that table.
    text << "# How much of a stick's travel from the middle is rest, 0.0 to " << maxDeadZoneText()
         << "\n"
            "# (default: a third).\n"
         << "dead_zone = " << tomlFloat(bindings.deadZone) << '\n';
}

}  // namespace

// fps and screenshots have to come before the first header: below [window] they would be read as
// that table's keys.
std::string settingsText(const DesktopSettings& settings) {
    std::ostringstream text;
    text << "# Tarnwick's settings, read each time tarnwick starts. An option given on\n"
            "# the command line wins over its setting here. A line starting with # is\n"
            "# a comment: take the # away to set what it shows.\n"
            "\n"
            "# Frames per second, 1 to 1000; 0 runs as fast as the drawing allows.\n"
         << "fps = " << settings.framesPerSecond << '\n'
         << "\n"
            "# The folder where screenshots are saved, best as a full path (default:\n"
            "# the XDG pictures folder if there is one, else the current folder).\n";
    // An empty folder means the default one, so the key is commented out rather than written as
    // "".
    line(text, "screenshots", !settings.screenshotDir.empty(), tomlString(settings.screenshotDir),
         "\"/path/to/folder\"");
    // The ranges here and for x and y repeat the window limits in settings_file.h by hand; change
    // them together.
    text << "\n"
            "[window]\n"
            "# The window's size in pixels: a width of 320 to 16384 and a height of\n"
            "# 240 to 16384, both or neither (default: the largest multiple of 320x240\n"
            "# that fits the desktop).\n";
    // The file takes both sides or neither, so 1280 by 0 leaves both lines commented out.
    const bool sized = settings.windowWidth > 0 && settings.windowHeight > 0;
    line(text, "width", sized, std::to_string(settings.windowWidth), "1280");
    line(text, "height", sized, std::to_string(settings.windowHeight), "960");
    text << "# Where the window's top left corner opens on the desktop, each -32768 to\n"
            "# 32767 (default: where the window manager puts it).\n";
    // Zero is a real position, so has_value decides, not the number. The 0 from value_or only
    // fills the argument that line() drops when the key is unset. Unlike the size, x and y stand
    // each on its own.
    line(text, "x", settings.windowX.has_value(), std::to_string(settings.windowX.value_or(0)), "0");
    line(text, "y", settings.windowY.has_value(), std::to_string(settings.windowY.value_or(0)), "0");
    // fullscreen, scale and remember are written live even at their defaults, so the file goes on
    // fixing them should the defaults change.
    text << "# Whether the window opens in full screen: true or false.\n"
         << "fullscreen = " << (settings.fullScreen ? "true" : "false") << '\n'
         << "# How the picture fills the window: \"4:3\" (the largest whole multiple of\n"
            "# the picture, then stretched smoothly to 4:3), \"integer\" (the largest\n"
            "# whole multiple, square pixels) or \"integer-4:3\" (whole multiples\n"
            "# across and down, nearest 4:3). The last two are pixel-exact; F10 steps\n"
            "# through them.\n"
         << "scale = " << tomlString(std::string(scaleModeName(settings.scale))) << '\n'
         << "# Whether the window's size, place, full screen and scale, when changed\n"
            "# while flying, are kept here for the next start: true or false.\n"
         << "remember = " << (settings.keepWindow ? "true" : "false") << '\n';
    bindingsText(text, settings.bindings);
    return text.str();
}

int writeSettingsFile(const std::string& path, const DesktopSettings& settings, bool replace, std::ostream& out,
                      std::ostream& errors) {
    const std::string text = settingsText(settings);
    // Only a name of the folder that is not UTF-8 can fail to read back:
    // TOML holds nothing else, and such a file would be refused whole.
    std::ostringstream readBack;
    // The reader does not fail on bad text: it gives defaults and a warning. Hence both tests, one
    // for changed settings and one for any warning. A folder name with a lone byte 0xE9 passes
    // through tomlString unchanged, makes the whole text invalid and is caught here.
    if (readSettingsText(text, path, readBack) != settings || !readBack.str().empty()) {
        errors << "tarnwick: the screenshot folder's name is not UTF-8, which a settings file cannot hold; "
               << printable(path) << " is not written\n";
        // Nothing has been made or opened yet, so the disk is as it was.
        return exitUsage;
    }
    // Settings written to the standard output (--config /dev/stdout) are
    // the output: the line that says where they went must not join them.
    std::ostream& told = isStandardOutput(path) ? errors : out;
    std::string error;
    AtomicFile file;
    // The order and the || matter: the file is opened only once its folders are there, and error
    // holds the reason of whichever step failed first.
    if (!makeSettingsFolders(path, error) ||
        !file.open(path, error, AtomicFile::Sync::OnCommit, AtomicFile::privateMode)) {
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }
    // A failed write is told by the commit, with its reason.
    file.write(text.data(), text.size());
    // Tells a file already in the way from every other failure of the commit. It starts false, so
    // a failure that leaves it alone is reported with its own reason.
    bool taken = false;
    // Whether the file exists is settled by the commit itself. A separate test beforehand would
    // leave a gap in which another program could make the file.
    if (!file.commit(replace ? AtomicFile::Placement::Replace : AtomicFile::Placement::NoReplace, error, &taken)) {
        if (taken) {
            errors << "tarnwick: " << printable(path) << " exists; --force replaces it\n";
            return exitUsage;
        }
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }
    // Said only after the commit has succeeded, so the line never names a file that was not
    // written.
    told << "tarnwick: the settings are written to " << printable(path) << '\n';
    return 0;
}

}  // namespace tarnwick::sdl
