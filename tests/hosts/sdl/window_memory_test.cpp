/*
 * Follows a window's state from the comparison at closing to the settings file on disk.
 * windowChanges compares the placement at the start with the one at the end, and rememberWindow
 * puts just the differences into the file. The tests on the WindowMemoryFile fixture check what is
 * written, which modes files get, and that a file which cannot be read or understood keeps its
 * content. Two tests fork child processes, one to read as an ordinary user and one to let two
 * writers meet on the same file.
 */
#include "hosts/sdl/window_memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/sdl/settings_file.h"
#include "support/temp_folder.h"

namespace tarnwick::sdl {
namespace {

namespace fs = std::filesystem;

TEST(WindowMemory, OnlyWhatChangedIsKeptAndAPlaceIsTheFramesCorner) {
    // The last two numbers are the frame's width at the left, 1, and its height at the top, 20.
    const WindowPlacement before{640, 480, 100, 120, false, ScaleMode::Stretch4To3, 1, 20};
    struct Case {
        const char* what;
        WindowPlacement after;
        WindowChanges changes;
    };
    WindowPlacement resized = before, moved = before, scaled = before, full = before;
    resized.width = 800;
    moved.x = 300;
    moved.frameTop = 24;  // the title bar as the window manager told it at the end
    scaled.scale = ScaleMode::Integer4To3;
    full.fullScreen = true;
    // The changes list size, place, full screen and scale in that order. The moved window is at
    // 300, 120 with a frame of 1 and 24, so its corner is 299, 96. In the case of the late frame,
    // comparing corners would give 100 before and 90 after, a move that never happened; the
    // window's own position has to be compared.
    const Case cases[] = {
        {"nothing", before, {}},
        {"a frame told only later is no move",
         [&] {
             WindowPlacement p = before;
             p.frameTop = 30;
             return p;
         }(),
         {}},
        {"resized", resized, {std::pair{800, 480}, {}, {}, {}}},
        {"moved", moved, {{}, std::pair{299, 96}, {}, {}}},
        {"scaled", scaled, {{}, {}, {}, ScaleMode::Integer4To3}},
        {"full screen", full, {{}, {}, true, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(windowChanges(before, c.after), c.changes) << c.what;
}

// Sets the place alone, and resizedTo the size alone. The two share no key, so the test with two
// processes can tell whose change was lost.
WindowChanges movedTo(int x, int y) {
    WindowChanges changes;
    changes.place = {{x, y}};
    return changes;
}

WindowChanges resizedTo(int width, int height) {
    WindowChanges changes;
    changes.size = {{width, height}};
    return changes;
}

class WindowMemoryFile : public tarnwick::testing::TempFolderTest {
protected:
    // Only names the path; a test that needs the file makes it.
    fs::path settings() const { return dir / "tarnwick.toml"; }
};

TEST_F(WindowMemoryFile, TheSettingsReadBackWithTheWindowAndTheirFoldersAreMadePrivate) {
    const std::string path = (dir / "new" / "tarnwick" / "tarnwick.toml").string();
    std::ostringstream errors;
    WindowChanges changes = movedTo(-20, 35);
    changes.size = {{1000, 700}};
    changes.fullScreen = true;
    changes.scale = ScaleMode::Integer;
    ASSERT_TRUE(rememberWindow(path, changes, errors)) << errors.str();
    std::ostringstream warnings;
    // A missing file would raise a warning in this mode, so the empty warnings below also show
    // that the file is there.
    const DesktopSettings read = readSettingsFile(path, MissingFile::Warn, warnings);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(read.windowWidth, 1000);
    EXPECT_EQ(read.windowHeight, 700);
    EXPECT_EQ(read.windowX, -20);
    EXPECT_EQ(read.windowY, 35);
    EXPECT_TRUE(read.fullScreen);
    EXPECT_EQ(read.scale, ScaleMode::Integer);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The wider mask takes in the set-user, set-group and sticky bits, which must be clear too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(WindowMemoryFile, NoChangeWritesNothingAndAFileKeepsItsMode) {
    std::ostringstream errors;
    // Having nothing to keep counts as success, and no file is made for it.
    EXPECT_TRUE(rememberWindow(settings().string(), WindowChanges{}, errors));
    EXPECT_FALSE(fs::exists(settings()));

    std::ofstream(settings()) << "[window]\nx = 1\n";
    ::chmod(settings().c_str(), 0640);
    ASSERT_TRUE(rememberWindow(settings().string(), movedTo(5, 6), errors)) << errors.str();
    EXPECT_EQ(read(settings()), "[window]\nx = 5\ny = 6\n");
    // A new file gets 0600, as the test above shows, so 0640 here must have come from the file
    // that was there.
    EXPECT_EQ(fs::status(settings()).permissions(), fs::perms(0640));
}

TEST_F(WindowMemoryFile, AFileThatCannotBeReadOrTakenWholeIsNeverReplaced) {
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    // The last text is one byte more than 1 MiB. It is a single long comment and so valid TOML,
    // which leaves its size as the only ground for refusal.
    const Case cases[] = {
        {"not TOML", "[window\nwidth = 640\n", "is not TOML"},
        {"a sub-table", "[window]\nwidth = 640\n[keys]\n[window.x]\n", "window.x"},
        {"larger than a settings file", std::string(1024 * 1024 + 1, '#'), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        std::ofstream(settings(), std::ios::binary) << c.text;
        std::ostringstream errors;
        EXPECT_FALSE(rememberWindow(settings().string(), movedTo(5, 6), errors)) << c.what;
        EXPECT_EQ(read(settings()), c.text) << c.what;
        const std::string told = errors.str();
        // rfind with position 0 matches only at the start, so the message must begin with this
        // text and name the file.
        EXPECT_EQ(told.rfind("tarnwick: the window's size is not kept: " + settings().string(), 0), 0u) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        // One line end means that the whole message is one line.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    }
}

// An unreadable file, as a player who cannot read it: run as an ordinary
// user, or, under root (which reads anything), in a child that has become
// nobody.
TEST_F(WindowMemoryFile, AnUnreadableFileIsNeverReplaced) {
    const std::string text = "# mine\n[keys]\nclimb = [\"W\"]\n";
    std::ofstream(settings()) << text;
    ::chmod(settings().c_str(), 0);
    ::chmod(dir.c_str(), 0777);
    // Giving up root cannot be undone, so a child does it and the test process stays as it was.
    // The folder is open to everyone by now, so its mode does not prevent a new file from being
    // put in place of the old one.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group goes first: once the user is nobody, the process may no longer change its
            // group. Status 3 tells the parent to skip the test.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
        }
        std::ostringstream errors;
        const bool kept = rememberWindow(settings().string(), movedTo(5, 6), errors);
        const bool told = errors.str().find("cannot be read (Permission denied)") != std::string::npos;
        // A failed expectation in the child would not reach the parent, so the result travels as
        // the exit status. _exit also keeps the child from running the test program's own cleanup.
        _exit(!kept && told ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ::chmod(settings().c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    // The mode is back at 0600 by now, so the skip leaves a readable file, and the parent can
    // compare its text below.
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "running as root, with no user nobody to read as";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(settings()), text);
}

// Two windows closing at once: each keeps what it changed, in every round.
TEST_F(WindowMemoryFile, TwoWindowsClosingTogetherBothKeepTheirChanges) {
    // Whether the two writers overlap is up to the scheduler, so several rounds give them more
    // chances to.
    for (int round = 0; round < 12; ++round) {
        std::ofstream(settings()) << "fps = 60\n[window]\nremember = true\n";
        // The pipe is the starting signal: both children wait on it, so neither begins before the
        // other exists.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int which = 0; which < 2; ++which) {
            children[which] = fork();
            if (children[which] == 0) {
                // With the write ends closed in the children, the read below ends with 0 if the
                // parent goes away, instead of waiting for ever.
                close(start[1]);
                char go;
                if (::read(start[0], &go, 1) != 1) _exit(2);
                std::ostringstream errors;
                const WindowChanges changes = which == 0 ? movedTo(10 + round, 20) : resizedTo(800 + round, 600);
                _exit(rememberWindow(settings().string(), changes, errors) ? 0 : 1);
            }
        }
        close(start[0]);
        // One byte for each child, as each reads exactly one.
        ASSERT_EQ(write(start[1], "gg", 2), 2);
        close(start[1]);
        // Both must have ended before the file is read, or a change still on its way would look
        // lost.
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        std::ostringstream warnings;
        const DesktopSettings read = readSettingsFile(settings().string(), MissingFile::Warn, warnings);
        // In round 3 the file must hold x = 13 from one child and width = 803 from the other. If
        // one child wrote back text it had read before the other's change, one of the two would be
        // missing.
        EXPECT_EQ(read.windowX, 10 + round) << "round " << round;
        EXPECT_EQ(read.windowWidth, 800 + round) << "round " << round;
        EXPECT_EQ(read.framesPerSecond, 60);
    }
}

}  // namespace
}  // namespace tarnwick::sdl
