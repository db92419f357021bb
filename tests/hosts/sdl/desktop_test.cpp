/*
 * Runs the whole program through runDesktop with --write-config and reads the written file back to
 * see which settings it holds. The fixture points XDG_CONFIG_HOME into a temporary folder before
 * each test and puts the old value back afterwards, because the environment is shared by the whole
 * process.
 */
#include "hosts/sdl/desktop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "hosts/sdl/settings_file.h"
#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

// --write-config opens no window, so the whole program runs here. The
// settings folder is the test's own, never the home folder's.
class DesktopSettingsFile : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Stays empty when the variable was not set, so that TearDown removes it again instead of
        // leaving it set to an empty string.
        if (const char* was = std::getenv("XDG_CONFIG_HOME")) saved_ = was;
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        path = (dir / "config/tarnwick/tarnwick.toml").string();
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        TempFolderTest::TearDown();
    }

    struct Run {
        int status;
        std::string out;
        std::string errors;
    };
    Run run(const std::vector<std::string>& args) {
        std::ostringstream out, errors;
        const int status = runDesktop(args, out, errors);
        return {status, out.str(), errors.str()};
    }
    DesktopSettings readBack(const std::string& file) {
        std::ostringstream warnings;
        // A missing file gives a warning here, so the check below fails if nothing was written,
        // even where defaults are expected.
        const DesktopSettings settings = readSettingsFile(file, MissingFile::Warn, warnings);
        EXPECT_EQ(warnings.str(), "");
        return settings;
    }

    std::string path;

private:
    std::optional<std::string> saved_;
};

TEST_F(DesktopSettingsFile, WriteConfigWritesTheDefaultsAtTheDefaultPlaceOnce) {
    const Run first = run({"--write-config"});
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(readBack(path), DesktopSettings{});

    // Without --force the existing file stays as it was, so the 30 given here must not reach it.
    const Run again = run({"--write-config", "--fps", "30"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.errors, "tarnwick: " + path + " exists; --force replaces it\n");
    EXPECT_EQ(readBack(path), DesktopSettings{});
}

TEST_F(DesktopSettingsFile, WriteConfigKeepsTheFileSettingsTheCommandLineDoesNotGive) {
    std::filesystem::create_directories(dir / "config/tarnwick");
    // The top-level keys come before [window], since TOML would otherwise count them as part of
    // that table. The unknown key is on the third line, hence the :3: in the warning.
    std::ofstream(path) << "fps = 30\nscale = \"integer\"\nwobble = 1\n[window]\nwidth = 1600\nheight = 1200\nx = 5\n";
    const Run run1 = run({"--write-config", "--force", "--fps", "90", "--fullscreen"});
    EXPECT_EQ(run1.status, 0) << run1.errors;
    // The warning comes while reading; the key is then gone from the file.
    EXPECT_EQ(run1.errors, "tarnwick: " + path + ":3: unknown key \"wobble\"\n");
    // Size, x and scale come from the file, 90 replaces its 30, and full screen comes from the
    // command line. Neither gives y, so it stays unset.
    EXPECT_EQ(readBack(path), (DesktopSettings{1600, 1200, 5, std::nullopt, true, 90, "", ScaleMode::Integer}));
}

TEST_F(DesktopSettingsFile, ConfigNamesAnotherFileAndTheDefaultOneIsNotRead) {
    std::filesystem::create_directories(dir / "config/tarnwick");
    std::ofstream(path) << "fps = 30\n";
    const std::string other = (dir / "other.toml").string();
    const Run written = run({"--config", other, "--write-config", "--screenshots", "/shots"});
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(written.errors, "");
    // The rate expected is the default one; 30 would mean that the default file had been read as
    // well.
    DesktopSettings expected;
    expected.screenshotDir = "/shots";
    EXPECT_EQ(readBack(other), expected);
}

TEST_F(DesktopSettingsFile, WithoutAPlaceForTheFileWriteConfigSaysHowToGiveOne) {
    const char* home = std::getenv("HOME");
    // Copied before HOME is unset, because the pointer from getenv may not outlive that change.
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::unsetenv("HOME");
    // A relative XDG_CONFIG_HOME does not count, and without HOME there is nothing to fall back
    // on.
    const Run run1 = run({"--write-config"});
    // Put back before the checks; TearDown restores only XDG_CONFIG_HOME.
    if (savedHome) ::setenv("HOME", savedHome->c_str(), 1);
    EXPECT_EQ(run1.status, 2);
    EXPECT_NE(run1.errors.find("--config FILE"), std::string::npos) << run1.errors;
}

}  // namespace
}  // namespace tarnwick::sdl
