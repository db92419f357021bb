#include "hosts/sdl/screenshots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "hosts/native/small_file.h"
#include "support/temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class ScreenshotsTest : public tarnwick::testing::TempFolderTest {
protected:
    EnvironmentLookup environment() const {
        return [this](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    }

    std::map<std::string, std::string> variables;
};

TEST_F(ScreenshotsTest, ATakenNameGetsASuffixAndIsNeverOverwritten) {
    Page page{};
    page[0] = 15;
    const Palette palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::string folder = (dir / "new folder").string();
    std::string path, error;
    ASSERT_TRUE(saveScreenshot(folder, 7, page, palette, path, error)) << error;
    EXPECT_EQ(path, folder + "/tarnwick-000007.png");
    const auto firstSize = fs::file_size(path);
    page.fill(4);
    ASSERT_TRUE(saveScreenshot(folder, 7, page, palette, path, error)) << error;
    EXPECT_EQ(path, folder + "/tarnwick-000007-1.png");
    EXPECT_EQ(fs::file_size(folder + "/tarnwick-000007.png"), firstSize);
    ASSERT_TRUE(saveScreenshot(folder, 0, page, palette, path, error));
    EXPECT_EQ(path, folder + "/tarnwick-000000.png");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(ScreenshotsTest, AFolderThatCannotBeMadeIsReportedInOneLine) {
    std::ofstream(dir / "file") << "x";
    Page page{};
    std::string path, error;
    EXPECT_FALSE(saveScreenshot((dir / "file" / "shots").string(), 1, page, Palette{}, path, error));
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A folder whose name holds a line break is named on the same line.
    EXPECT_FALSE(saveScreenshot((dir / "file" / "two\nlines").string(), 1, page, Palette{}, path, error));
    EXPECT_NE(error.find("two\\x0Alines"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST_F(ScreenshotsTest, TheDefaultFolderIsTheXdgPicturesFolderWhereItExists) {
    const fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    variables["HOME"] = home.string();
    // No user-dirs.dirs and no pictures folder: the current folder.
    EXPECT_EQ(defaultScreenshotFolder(environment()), ".");

    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(defaultScreenshotFolder(environment()), ".");  // named, but not there
    fs::create_directories(home / "Bilder");
    EXPECT_EQ(defaultScreenshotFolder(environment()), (home / "Bilder").string());

    // XDG_CONFIG_HOME moves the file; the environment's value is the fallback.
    variables["XDG_CONFIG_HOME"] = (dir / "elsewhere").string();
    fs::create_directories(dir / "pics");
    variables["XDG_PICTURES_DIR"] = (dir / "pics").string();
    EXPECT_EQ(defaultScreenshotFolder(environment()), (dir / "pics").string());
    // The home folder itself is what an unset pictures folder reads as.
    variables["XDG_PICTURES_DIR"] = home.string();
    EXPECT_EQ(defaultScreenshotFolder(environment()), ".");
}

// Only a regular file of a user-dirs file's size is read: a FIFO under its
// name would block the start until something wrote to it, and a file of
// endless bytes would be read until memory ran out.
TEST_F(ScreenshotsTest, AUserDirsFileIsReadOnlyWhenItIsASmallRegularFile) {
    const fs::path home = dir / "home";
    const fs::path config = home / ".config";
    fs::create_directories(config);
    fs::create_directories(home / "Pictures");
    variables["HOME"] = home.string();
    const std::string line = "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";

    ASSERT_EQ(mkfifo((config / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(defaultScreenshotFolder(environment()), ".");
    fs::remove(config / "user-dirs.dirs");

    std::ofstream(config / "user-dirs.dirs") << line << std::string(maxSmallFileBytes, '#');
    EXPECT_EQ(defaultScreenshotFolder(environment()), ".");

    std::ofstream(dir / "real.dirs") << line;
    fs::remove(config / "user-dirs.dirs");
    fs::create_symlink(dir / "real.dirs", config / "user-dirs.dirs");
    EXPECT_EQ(defaultScreenshotFolder(environment()), (home / "Pictures").string());
}

}  // namespace
}  // namespace tarnwick
