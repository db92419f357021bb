/*
 * Runs the whole desktop program with --write-config and checks the settings file it leaves, its
 * messages and its exit status. Most tests call runDesktop in this process with string streams and
 * read the file back through readSettingsFile, so writer and reader are checked against each
 * other. Writing to standard output needs a real descriptor, so that test forks a child with pipes
 * in place. The environment is shared by the whole process, so whatever a test changes in it is
 * put back.
 */
#include "hosts/sdl/desktop.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "hosts/sdl/settings_file.h"
#include "hosts/sdl/settings_writing.h"
#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

// --write-config opens no window, so the whole program runs here. The
// settings folder is the test's own, never the home folder's.
class DesktopSettingsFile : public testing::TempFolderTest {
protected:
    // The base class sets up first, since dir is used straight afterwards.
    void SetUp() override {
        TempFolderTest::SetUp();
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* was = std::getenv("XDG_CONFIG_HOME")) saved_ = was;
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // Only the name is worked out here; tests that need a file in place beforehand create its
        // folder themselves.
        path = (dir / "config/tarnwick/tarnwick.toml").string();
    }
    void TearDown() override {
        // An unset variable and an empty one are different states, so the optional decides between
        // setting and unsetting.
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
    // A missing file is asked to give a warning, so a file that was never written fails the check
    // instead of passing as one full of defaults.
    DesktopSettings readBack(const std::string& file) {
        std::ostringstream warnings;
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

    // The different frame rate makes an overwrite visible: had the refused run written anything,
    // the file would now hold 30 rather than the default.
    const Run again = run({"--write-config", "--fps", "30"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.errors, "tarnwick: " + path + " exists; --force replaces it\n");
    EXPECT_EQ(readBack(path), DesktopSettings{});
}

TEST_F(DesktopSettingsFile, WriteConfigKeepsTheFileSettingsTheCommandLineDoesNotGive) {
    std::filesystem::create_directories(dir / "config/tarnwick");
    std::ofstream(path) << "fps = 30\nscale = \"integer\"\nwobble = 1\n[window]\nwidth = 1600\nheight = 1200\nx = 5\n";
    const Run run1 = run({"--write-config", "--force", "--fps", "90", "--fullscreen"});
    EXPECT_EQ(run1.status, 0) << run1.errors;
    // The warning comes while reading; the key is then gone from the file.
    EXPECT_EQ(run1.errors, "tarnwick: " + path + ":3: unknown key \"wobble\"\n");
    // Width, height, x and the scale come from the file, full screen and 90 from the command line,
    // and y stays unset since neither gave it.
    EXPECT_EQ(readBack(path), (DesktopSettings{1600, 1200, 5, std::nullopt, true, 90, "", ScaleMode::Integer}));
}

// The default file's 30 frames per second is the tell-tale: it would turn up in other.toml if that
// file had been read. The named file does not exist yet, and that brings no warning.
TEST_F(DesktopSettingsFile, ConfigNamesAnotherFileAndTheDefaultOneIsNotRead) {
    std::filesystem::create_directories(dir / "config/tarnwick");
    std::ofstream(path) << "fps = 30\n";
    const std::string other = (dir / "other.toml").string();
    const Run written = run({"--config", other, "--write-config", "--screenshots", "/shots"});
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(written.errors, "");
    DesktopSettings expected;
    expected.screenshotDir = "/shots";
    EXPECT_EQ(readBack(other), expected);
}

// What the whole program writes when its standard output is a pipe, and
// what it says on stderr; run in a child, whose standard output can be
// replaced.
struct PipedRun {
    // Stays -1 when the pipes could not be made or the child did not exit normally, for example
    // when a signal killed it.
    int status = -1;
    std::string out;
    std::string errors;
};
PipedRun runWithOutputPiped(const std::vector<std::string>& args) {
    int output[2], errors[2];
    if (::pipe(output) != 0 || ::pipe(errors) != 0) return {};
    // Text still buffered at the fork would be copied into the child and could come out a second
    // time, into the pipe.
    std::fflush(nullptr);
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        std::ostringstream told;
        const int status = runDesktop(args, std::cout, told);
        // _exit flushes no streams, so anything left in std::cout would be lost.
        std::cout.flush();
        const std::string text = told.str();
        [[maybe_unused]] const ssize_t written = ::write(errors[1], text.data(), text.size());
        ::_exit(status);
    }
    ::close(output[1]);
    ::close(errors[1]);
    PipedRun run;
    // Both pipes are drained before waitpid, as a child blocked on a full pipe would never exit.
    // Reading ends once the write ends are all closed, which is why the parent has closed its own.
    for (int fd : {output[0], errors[0]}) {
        std::string& text = fd == output[0] ? run.out : run.errors;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
        ::close(fd);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

TEST_F(DesktopSettingsFile, WriteConfigToTheStandardOutputIsTheFileAloneThere) {
    // Once the file, then "exists; --force replaces it" and status 2.
    const PipedRun piped = runWithOutputPiped({"--config", "/dev/stdout", "--write-config"});
    EXPECT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(piped.out, settingsText({}));
    // Neither a warning that the pipe holds no settings, nor the line
    // naming the file, goes into the stream.
    EXPECT_EQ(piped.errors, "tarnwick: the settings are written to /dev/stdout\n");
}

TEST_F(DesktopSettingsFile, WithoutAPlaceForTheFileWriteConfigSaysHowToGiveOne) {
    // With HOME gone and a relative XDG_CONFIG_HOME, which the XDG rules say to ignore, neither
    // default place can be worked out. HOME is put back right after the run; TearDown restores the
    // other.
    const char* home = std::getenv("HOME");
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::unsetenv("HOME");
    const Run run1 = run({"--write-config"});
    if (savedHome) ::setenv("HOME", savedHome->c_str(), 1);
    EXPECT_EQ(run1.status, 2);
    EXPECT_NE(run1.errors.find("--config FILE"), std::string::npos) << run1.errors;
}

}  // namespace
}  // namespace tarnwick::sdl
