/*
 * Checks how a window's size, place and full-screen state are written into TOML settings. Most
 * tests hand text to withWindowPlacement and compare the whole result, so comments, blank lines
 * and other tables are checked along with the keys. The last test goes through rememberWindow and
 * reads the file back with readSettingsFile, which holds the writer and the reader to the same key
 * names.
 */
#include "hosts/sdl/window_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hosts/sdl/settings_file.h"
#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

// The fields run width, height, x, y, full screen. movedKeys spells out the same values in the
// same order, and the tables below repeat them, so they must change together.
const WindowPlacement moved{1000, 700, -20, 35, true};
constexpr const char* movedKeys = "width = 1000\nheight = 700\nx = -20\ny = 35\nfullscreen = true\n";

TEST(WindowMemory, TheWindowsKeysAreSetWhereTheyStandAndAddedWhereTheyBelong) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"no file yet", "", std::string("[window]\n") + movedKeys},
        {"no window table", "fps = 75  # mine", std::string("fps = 75  # mine\n\n[window]\n") + movedKeys},
        {"values replaced, comments kept, the rest added after the last key",
         "# mine\n[window]\nwidth = 1280  # wide\nheight = 960\n\n[later]\na = 1\n",
         "# mine\n[window]\nwidth = 1000  # wide\nheight = 700\nx = -20\ny = 35\nfullscreen = true\n\n[later]\na = "
         "1\n"},
        {"examples left as they are", "[window]\n# width = 1280\n# height = 960\nfullscreen = false\n",
         "[window]\n# width = 1280\n# height = 960\nfullscreen = true\nwidth = 1000\nheight = 700\nx = -20\ny = 35\n"},
        {"an empty table takes them under its header", "[window]\n[other]\n",
         std::string("[window]\n") + movedKeys + "[other]\n"},
        {"dotted keys stay dotted", "window.width = 1\nwindow.height = 2\nfps = 3\n",
         "window.width = 1000\nwindow.height = 700\nwindow.x = -20\nwindow.y = 35\nwindow.fullscreen = true\nfps = "
         "3\n"},
        {"characters before a value", "[window]\n\"w\xC3\xA9\" = 1\nx = 5\n",
         "[window]\n\"w\xC3\xA9\" = 1\nx = -20\nwidth = 1000\nheight = 700\ny = 35\nfullscreen = true\n"},
    };
    for (const Case& c : cases) {
        // No earlier placement is passed here, so all five keys are written, whatever the text
        // held before.
        const auto placed = withWindowPlacement(c.before, moved);
        // Stops the test before the next line would read an empty optional.
        ASSERT_TRUE(placed.has_value()) << c.what;
        EXPECT_EQ(*placed, c.after) << c.what;
    }
}

TEST(WindowMemory, OnlyWhatChangedIsSet) {
    const std::string file = "[window]\nwidth = 640\nheight = 480\n";
    // Differs from moved in width, height and full screen only, so x and y are not added although
    // the file lacks them.
    WindowPlacement before{640, 480, -20, 35, false};
    EXPECT_EQ(withWindowPlacement(file, moved, &before), "[window]\nwidth = 1000\nheight = 700\nfullscreen = true\n");
    // Now only x and y differ. The file keeps 640 and 480 although moved holds 1000 and 700: the
    // two placements are compared with each other, not with the file.
    before = {1000, 700, 0, 0, true};
    EXPECT_EQ(withWindowPlacement(file, moved, &before), "[window]\nwidth = 640\nheight = 480\nx = -20\ny = 35\n");
    // Equal placements leave nothing to set, so the text comes back byte for byte.
    EXPECT_EQ(withWindowPlacement(file, moved, &moved), file);
}

TEST(WindowMemory, AWindowThatCannotTakeKeysInPlaceOrAFileThatIsNotTomlIsLeftAlone) {
    // An inline table, a plain number and a header without its closing bracket. Each gives no
    // result at all, which a caller can tell apart from unchanged text.
    for (const char* text : {"window = { width = 1 }\n", "window = 5\n", "[window\n"}) {
        EXPECT_FALSE(withWindowPlacement(text, moved).has_value()) << text;
    }
}

class WindowMemoryFile : public tarnwick::testing::TempFolderTest {};

TEST_F(WindowMemoryFile, TheSettingsReadBackWithTheWindowAndTheirFoldersAreMade) {
    const std::string path = (dir / "new" / "tarnwick" / "tarnwick.toml").string();
    std::ostringstream errors;
    ASSERT_TRUE(rememberWindow(path, WindowPlacement{}, moved, errors)) << errors.str();
    std::ostringstream warnings;
    const DesktopSettings settings = readSettingsFile(path, MissingFile::Warn, warnings);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(settings.windowWidth, 1000);
    EXPECT_EQ(settings.windowHeight, 700);
    EXPECT_EQ(settings.windowX, -20);
    EXPECT_EQ(settings.windowY, 35);
    EXPECT_TRUE(settings.fullScreen);

    // Replaces the whole file. The temporary stream closes at the end of this statement, so the
    // text is written out before rememberWindow opens the file.
    std::ofstream(path) << "window = 5\n";
    EXPECT_FALSE(rememberWindow(path, WindowPlacement{}, moved, errors));
    EXPECT_NE(errors.str().find("the window's size and place are not kept"), std::string::npos) << errors.str();
}

}  // namespace
}  // namespace tarnwick::sdl
