/*
 * Checks how a window's changed size, place, full screen and scale are put into the text of a
 * settings file that the player may have edited. withWindowChanges takes the old text and the
 * changes and gives the new text, or no value and a reason. The first test compares the whole
 * result, so comments, spacing, line ends and other tables must stay as they were; the second
 * lists layouts that are refused.
 */
#include "hosts/sdl/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::sdl {
namespace {

// Sets every field of the changes, so all six keys are written.
WindowChanges everything() {
    WindowChanges changes;
    changes.size = {{1000, 700}};
    changes.place = {{-20, 35}};
    changes.fullScreen = true;
    changes.scale = ScaleMode::Integer;
    return changes;
}

// The order here is the order in which missing keys are added; the expected texts below depend on
// it.
constexpr const char* allKeys = "width = 1000\nheight = 700\nx = -20\ny = 35\nfullscreen = true\nscale = \"integer\"\n";

// Changes two keys and leaves the others unset, so the expected texts show that unset fields add
// nothing.
WindowChanges placeOnly() {
    WindowChanges changes;
    changes.place = {{7, 8}};
    return changes;
}

TEST(WindowKeys, TheWindowsKeysAreSetWhereTheyStandAndAddedInsideTheWindowTable) {
    struct Case {
        const char* what;
        std::string before;
        WindowChanges changes;
        std::string after;
    };
    // A key that exists keeps its line and gets a new value; the missing ones follow the table's
    // last key. With only "fullscreen" present, that line stays first and width, height, x, y and
    // scale come after it. A scale found at the top is changed there and not added to the table a
    // second time.
    const Case cases[] = {
        {"no file yet", "", everything(), std::string("[window]\n") + allKeys},
        {"no window table", "fps = 75  # mine", everything(), std::string("fps = 75  # mine\n\n[window]\n") + allKeys},
        {"values replaced, comments kept, the rest added after the last key",
         "# mine\n[window]\nwidth = 1280  # wide\nheight = 960\n\n[later]\na = 1\n", everything(),
         "# mine\n[window]\nwidth = 1000  # wide\nheight = 700\nx = -20\ny = 35\nfullscreen = true\nscale = "
         "\"integer\"\n\n[later]\na = 1\n"},
        {"examples left as they are", "[window]\n# width = 1280\n# x = 0\nfullscreen = false\n", everything(),
         "[window]\n# width = 1280\n# x = 0\nfullscreen = true\nwidth = 1000\nheight = 700\nx = -20\ny = 35\nscale = "
         "\"integer\"\n"},
        {"an empty table takes them under its header", "[window] # mine\n[keys]\n", placeOnly(),
         "[window] # mine\nx = 7\ny = 8\n[keys]\n"},
        {"a header on the last line, without its line end", "a = 1\n[window]", placeOnly(),
         "a = 1\n[window]\nx = 7\ny = 8\n"},
        {"a quoted header", "[ \"window\" ]\nx = 1\n", placeOnly(), "[ \"window\" ]\nx = 7\ny = 8\n"},
        {"characters before a value", "[window]\n\"w\xC3\xA9\" = 1\nx = 5\n", placeOnly(),
         "[window]\n\"w\xC3\xA9\" = 1\nx = 7\ny = 8\n"},
        {"a scale at the top, as older files have it, changed there", "scale = \"4:3\"\n[window]\nx = 1\n",
         everything(),
         "scale = \"integer\"\n[window]\nx = -20\nwidth = 1000\nheight = 700\ny = 35\nfullscreen = true\n"},
        {"lines added to a CRLF file end in CRLF", "[window]\r\nwidth = 640\r\nheight = 480\r\n[keys]\r\n", placeOnly(),
         "[window]\r\nwidth = 640\r\nheight = 480\r\nx = 7\r\ny = 8\r\n[keys]\r\n"},
        {"a table added to a CRLF file", "fps = 60\r\n", placeOnly(), "fps = 60\r\n\r\n[window]\r\nx = 7\r\ny = 8\r\n"},
        {"nothing changed", "[window]\nwidth = 640\n", WindowChanges{}, "[window]\nwidth = 640\n"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto placed = withWindowChanges(c.before, c.changes, why);
        // Stops here on a refusal, since the next line reads the value.
        ASSERT_TRUE(placed.has_value()) << c.what << ": " << why;
        EXPECT_EQ(*placed, c.after) << c.what;
    }
}

TEST(WindowKeys, ALayoutThatLeavesNoSafePlaceIsLeftAloneAndSaysWhy) {
    struct Case {
        std::string text;
        const char* why;  // a part of the reason
    };
    // In two cases the sub-table is itself called x, a key that placeOnly sets. The last case
    // shows that an array of tables under another name is refused as well.
    const Case cases[] = {
        {"[window\n", "is not TOML"},
        {"window = 5\n", "other than a table"},
        {"window = { width = 1 }\n", "inline table"},
        {"window.width = 1\nwindow.height = 2\n", "dotted keys"},
        // Keys added after the sub-table would land in it.
        {"[window]\nwidth = 640\n[keys]\n[window.x]\n", "window.x"},
        {"[window.x]\n", "window.x"},
        {"[window]\nsize.w = 1\n", "window.size"},
        {"[[window.old]]\n", "window.old"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(withWindowChanges(c.text, placeOnly(), why).has_value()) << c.text;
        // Compares only a part of the reason, so its wording may change around that part.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

}  // namespace
}  // namespace tarnwick::sdl
