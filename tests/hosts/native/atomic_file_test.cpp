/*
 * Checks on a real file system that AtomicFile puts new bytes in place at commit and that a failed
 * or dropped write leaves the old state alone. The usual path is open, write, commit, then a look
 * at the target's content, its type and the number of names in the fixture's folder, which shows
 * leftovers. Regular files must be swapped in whole, while devices and pipes are written directly
 * and links are followed under Replace. NoReplace differs: a link there counts as a taken name.
 * Several tests reuse one AtomicFile after a failed commit, so open has to work again on the same
 * object.
 */
#include "hosts/native/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Follows links, as stat does. The call's result is dropped: a path that does not exist leaves the
// zeroed struct, so st_ino is 0, and the link test reads that as "no file yet".
struct stat statOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

class AtomicFileTest : public tarnwick::testing::TempFolderTest {
protected:
    // Counts the names directly in dir, dot files included and subfolders as one each, so a hidden
    // temporary file left behind changes the number.
    size_t entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

    // Opens path, writes text and commits it with Replace; the error, or
    // empty on success.
    static std::string writeWhole(const fs::path& path, const std::string& text) {
        AtomicFile file;
        std::string error;
        if (!file.open(path.string(), error)) return error;
        // The result of write is not looked at here: an error in writing has to come out of
        // commit, as the /dev/full test shows.
        file.write(text.data(), text.size());
        return file.commit(AtomicFile::Placement::Replace, error) ? std::string() : error;
    }
};

TEST_F(AtomicFileTest, TheTargetKeepsItsOldContentUntilCommitThenHasTheNew) {
    const fs::path target = dir / "flight.txt";
    std::ofstream(target) << "old";
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(target.string(), error)) << error;
    ASSERT_TRUE(file.write("new text", 8));
    // Read between write and commit: the eight bytes already written must not show under the
    // target's name yet.
    EXPECT_EQ(read(target), "old");
    ASSERT_TRUE(file.commit(AtomicFile::Placement::Replace, error)) << error;
    EXPECT_EQ(read(target), "new text");
    EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, DiscardLeavesTheFolderAsItWas) {
    {
        // The inner scope makes the destructor run before the folder is counted; without it the
        // temporary file could still be there.
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open((dir / "a.png").string(), error));
        file.write("half", 4);
    }  // dropped without a commit
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, NoReplaceKeepsATakenNameAndSaysItIsTaken) {
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "first";
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(target.string(), error));
    file.write("second", 6);
    bool taken = false;
    // A refused commit must also clean up after itself: the count of 1 below is the first file
    // alone, with no temporary beside it.
    EXPECT_FALSE(file.commit(AtomicFile::Placement::NoReplace, error, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(read(target), "first");
    EXPECT_EQ(entries(), 1u);

    // The same object is opened again after its failed commit, so no state of the first attempt
    // may stick to it.
    ASSERT_TRUE(file.open((dir / "other.png").string(), error));
    file.write("third", 5);
    EXPECT_TRUE(file.commit(AtomicFile::Placement::NoReplace, error, &taken)) << error;
    // taken still holds true from the first commit, so this passes only if a successful commit
    // sets it to false.
    EXPECT_FALSE(taken);
    EXPECT_EQ(read(dir / "other.png"), "third");
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneGetsTheModeAskedLessTheUmask) {
    // The umask belongs to the whole process. It is fixed at 022 so that the expected modes do not
    // hang on the caller's shell, and the old value is put back at the end for the tests that
    // follow.
    const mode_t umask = ::umask(022);
    struct Case {
        const char* what;
        mode_t old;  // 0: no file there yet
        mode_t newMode;
        mode_t expected;
    };
    // For new files the umask is taken off: 0666 less 022 is 0644. For existing ones it must not
    // be: 0664 holds a group write bit that 022 would clear, so the old mode has to be set on the
    // new file outright and not just asked for at creation.
    const Case cases[] = {
        {"a private file stays private", 0600, AtomicFile::sharedMode, 0600},
        {"a file others may read stays so, even a new file's mode asked private", 0664, AtomicFile::privateMode, 0664},
        {"an executable one stays executable", 0755, AtomicFile::sharedMode, 0755},
        {"a new shared file", 0, AtomicFile::sharedMode, 0644},
        {"a new private file", 0, AtomicFile::privateMode, 0600},
        {"a new file asked for more than the umask allows", 0, 0666, 0644},
    };
    for (const Case& c : cases) {
        const fs::path target = dir / "file.txt";
        // Each case starts without the file the one before it left, or the cases with old 0 would
        // test a replacement.
        fs::remove(target);
        // The stream creates the file with a mode cut by the umask, so the case's exact mode is
        // set by chmod afterwards.
        if (c.old) {
            std::ofstream(target) << "old";
            ::chmod(target.c_str(), c.old);
        }
        AtomicFile file;
        std::string error;
        // The mode is handed over at open, before it matters whether the target exists; an
        // existing target's own mode then wins over it.
        ASSERT_TRUE(file.open(target.string(), error, AtomicFile::Sync::OnCommit, c.newMode)) << error;
        file.write("new", 3);
        ASSERT_TRUE(file.commit(AtomicFile::Placement::Replace, error)) << c.what << ": " << error;
        // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
        // setgid and sticky bits.
        EXPECT_EQ(statOf(target).st_mode & 07777, c.expected) << c.what;
        EXPECT_EQ(read(target), "new") << c.what;
    }
    // Through a link, the file it leads to keeps its mode.
    fs::remove(dir / "file.txt");
    std::ofstream(dir / "real.txt") << "old";
    ::chmod((dir / "real.txt").c_str(), 0600);
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so this one leads to dir/real.txt.
    fs::create_symlink("real.txt", dir / "link.txt");
    EXPECT_EQ(writeWhole(dir / "link.txt", "new"), "");
    EXPECT_EQ(statOf(dir / "real.txt").st_mode & 07777, 0600u);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    ::umask(umask);
}

TEST_F(AtomicFileTest, AFolderThatCannotTakeTheFileIsNamedInTheError) {
    AtomicFile file;
    std::string error;
    const std::string target = (dir / "missing" / "flight.txt").string();
    // The missing parent folder already fails the open, before a byte is written, and the object
    // must then count as closed.
    EXPECT_FALSE(file.open(target, error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_FALSE(file.isOpen());
    // A folder of the target's name is found at once, not at the commit.
    EXPECT_FALSE(file.open(dir.string(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, ADeviceIsWrittenInPlaceAndStaysADevice) {
    AtomicFile file;
    std::string error;
    // A device holds no file to keep, so NoReplace writes it too.
    for (const auto placement : {AtomicFile::Placement::Replace, AtomicFile::Placement::NoReplace}) {
        ASSERT_TRUE(file.open("/dev/null", error)) << error;
        file.write("gone", 4);
        // Starts as true so that the check below proves commit wrote false, and did not merely
        // leave the variable alone.
        bool taken = true;
        EXPECT_TRUE(file.commit(placement, error, &taken)) << error;
        EXPECT_FALSE(taken);
        // A rename over the name would have left a regular file here in place of the device.
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }

    // /dev/full can be opened but refuses written bytes with ENOSPC. The write's result is ignored
    // on purpose of the check: the commit must still report the failure, with the system's reason.
    ASSERT_TRUE(file.open("/dev/full", error)) << error;
    file.write("full", 4);
    EXPECT_FALSE(file.commit(AtomicFile::Placement::Replace, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The cases run in order and build on each other: "to-link" points at the "to-file" link made by
// the first case, so it tests a chain of two links. The two dangling cases create their target
// files through the link.
TEST_F(AtomicFileTest, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "old.txt") << "old";
    struct Case {
        const char* link;
        fs::path pointsTo;  // as the link holds it
        fs::path written;   // where the bytes must land
    };
    // clang-format off
    const Case cases[] = {
        {"to-file", dir / "real" / "old.txt", dir / "real" / "old.txt"},
        {"relative", "real/old.txt", dir / "real" / "old.txt"},
        {"dangling", dir / "real" / "new.txt", dir / "real" / "new.txt"},
        {"dangling-relative", "real/newer.txt", dir / "real" / "newer.txt"},
        {"to-link", dir / "to-file", dir / "real" / "old.txt"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.pointsTo, dir / c.link);
        // Taken before the write, to compare inodes afterwards. For the dangling links there is no
        // file yet and the inode stays 0, which skips that comparison.
        const struct stat before = statOf(c.written);
        // The link's own name serves as the content, so three cases that all write real/old.txt
        // still leave different bytes and a write that did nothing would show.
        ASSERT_EQ(writeWhole(dir / c.link, c.link), "");
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        // Compares the text stored in the link, so a relative link must stay relative and not be
        // turned into an absolute one.
        EXPECT_EQ(fs::read_symlink(dir / c.link), c.pointsTo);
        EXPECT_EQ(read(c.written), c.link);
        // Renamed over, not rewritten in place: a reader of the old file
        // keeps the old bytes.
        if (before.st_ino != 0) {
            EXPECT_NE(statOf(c.written).st_ino, before.st_ino);
        }
    }
    // Nothing but the links and what they point to.
    EXPECT_EQ(entries(), 6u);
    // The three are old.txt, new.txt and newer.txt; a temporary file left next to a link's target
    // would make a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 3);
}

TEST_F(AtomicFileTest, ALinkToAFolderOrAClosedDescriptorIsAnError) {
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "to-folder");
    // A descriptor number this process does not hold.
    const int closed = ::open("/dev/null", O_RDONLY);
    ::close(closed);
    // On Linux this path names an open descriptor of the process itself. The number was closed
    // just above, so the error must speak of a bad descriptor, not of a missing file.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(closed);
    fs::create_symlink(fdPath, dir / "to-closed");
    struct Case {
        fs::path path;
        std::string why;
    };
    // clang-format off
    const Case cases[] = {
        {dir / "to-folder", "Is a directory"},
        {dir / "to-closed", "Bad file descriptor"},
        {fdPath, "Bad file descriptor"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The message names the path the caller gave, not where the link leads.
        EXPECT_EQ(writeWhole(c.path, "lost"), "cannot write " + c.path.string() + ": " + c.why);
    }
    // The folder behind the link must not have received the file, nor a temporary one.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "to-closed"));
}

TEST_F(AtomicFileTest, AFifoIsWrittenStraightToItsReaderAndOneWithoutIsRefusedAtOnce) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "to-fifo");
    // Both passes use the same pipe, once by name and once through a link. The reader is closed at
    // the end of each pass, so the second one again starts with nobody reading.
    for (const fs::path& path : {fifo, dir / "to-fifo"}) {
        SCOPED_TRACE(path);
        // Waiting for a reader could be for ever.
        EXPECT_EQ(writeWhole(path, "to no one"), "cannot write " + path.string() + ": it is a pipe that no one reads");

        // O_NONBLOCK lets the reading end open at once though no writer is there yet. It must be
        // open before writeWhole, which would otherwise refuse the pipe as above.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        EXPECT_EQ(writeWhole(path, "through the pipe"), "");
        char received[64] = {};
        // "through the pipe" is 16 bytes long. The buffer is zeroed and larger than that, so the
        // text is terminated for the string comparison below.
        EXPECT_EQ(::read(reader, received, sizeof received), 16);
        ::close(reader);
        EXPECT_STREQ(received, "through the pipe");
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "to-fifo"));
}

TEST_F(AtomicFileTest, NoReplaceTakesAnyNameInUseAsTaken) {
    std::ofstream(dir / "kept.png") << "kept";
    fs::create_symlink(dir / "kept.png", dir / "to-file.png");
    fs::create_symlink(dir / "nowhere.png", dir / "dangling.png");
    for (const char* name : {"to-file.png", "dangling.png"}) {
        SCOPED_TRACE(name);
        AtomicFile file;
        std::string error;
        // Opening succeeds although the name is in use; the refusal comes at the commit, which is
        // where taken is set.
        ASSERT_TRUE(file.open((dir / name).string(), error)) << error;
        file.write("new", 3);
        bool taken = false;
        EXPECT_FALSE(file.commit(AtomicFile::Placement::NoReplace, error, &taken));
        EXPECT_TRUE(taken);
        // Under NoReplace the link itself is the name in use, even if it leads nowhere: it is
        // neither replaced nor written through, so nowhere.png must not appear.
        EXPECT_TRUE(fs::is_symlink(dir / name));
    }
    EXPECT_EQ(read(dir / "kept.png"), "kept");
    EXPECT_FALSE(fs::exists(dir / "nowhere.png"));
    EXPECT_EQ(entries(), 3u);
}

TEST_F(AtomicFileTest, AWriteClearsTheTemporaryFilesOfDeadWritersOfTheSameTarget) {
    // A process that has ended: its number names no live writer.
    const pid_t ended = fork();
    // _exit ends the child without flushing the stdio buffers or running the exit handlers it
    // copied from the test process.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is reaped, an ended child still holds its process number and would look alive to a
    // check by number.
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getpid());
    // The names have the form .TARGET.tmp-PID-N. Both the target and the process number decide
    // whether a file is cleared; N does not, so 0 and 17 must both go.
    const std::vector<std::string> stale = {".rec.txt.tmp-" + dead + "-0", ".rec.txt.tmp-" + dead + "-17"};
    // clang-format off
    const std::vector<std::string> kept = {
        ".rec.txt.tmp-" + live + "-99",   // a writer still at work
        ".other.txt.tmp-" + dead + "-0",  // another target's
        ".rec.txt.tmp-x",                 // not a name this writer makes
        "rec.txt.tmp-" + dead + "-0",
    };
    // clang-format on
    for (const auto& names : {stale, kept}) {
        for (const std::string& name : names) std::ofstream(dir / name) << "litter";
    }
    // One ordinary write to rec.txt has to do the clearing; no separate call asks for it.
    ASSERT_EQ(writeWhole(dir / "rec.txt", "flight"), "");
    EXPECT_EQ(read(dir / "rec.txt"), "flight");
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST_F(AtomicFileTest, APairIsPutInPlaceWholeOrNotAtAll) {
    std::ofstream(dir / "old.attr") << "old attr";
    std::ofstream(dir / "old.png") << "old png";
    struct Case {
        const char* first;
        const char* second;
    };
    // The pairs cover both files existing, neither existing, and only the first existing, since
    // undoing the first means restoring old content in one case and removing a new file in
    // another.
    const Case cases[] = {{"old.attr", "old.png"}, {"new.attr", "new.png"}, {"old.attr", "new.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The second file's folder goes away once both are written, so
        // that its placing fails after the first's has succeeded.
        fs::create_directories(dir / "sub");
        AtomicFile first, second;
        std::string error;
        ASSERT_TRUE(first.open((dir / c.first).string(), error)) << error;
        ASSERT_TRUE(second.open((dir / "sub" / c.second).string(), error)) << error;
        first.write("new first", 9);
        second.write("new second", 10);
        fs::remove_all(dir / "sub");
        EXPECT_FALSE(AtomicFile::commitBoth(first, second, error));
        // The error must name the second file, the one whose placing failed, though the first was
        // placed and taken back.
        EXPECT_NE(error.find(c.second), std::string::npos) << error;
        EXPECT_EQ(read(dir / "old.attr"), "old attr");
        EXPECT_FALSE(fs::exists(dir / "new.attr"));
        // Only old.attr and old.png remain: sub is gone, and neither a temporary file nor a saved
        // copy of the first may stay.
        EXPECT_EQ(entries(), 2u);

        // The same two objects go through open, write and commitBoth again, now with both folders
        // present, so the failed attempt must leave them reusable.
        ASSERT_TRUE(first.open((dir / c.first).string(), error)) << error;
        ASSERT_TRUE(second.open((dir / c.second).string(), error)) << error;
        first.write("new first", 9);
        second.write("new second", 10);
        ASSERT_TRUE(AtomicFile::commitBoth(first, second, error)) << error;
        EXPECT_EQ(read(dir / c.first), "new first");
        EXPECT_EQ(read(dir / c.second), "new second");
        // Puts the folder back to its starting state for the next pair. Removing a name that does
        // not exist is no error for fs::remove.
        for (const char* name : {"old.attr", "old.png", "new.attr", "new.png"}) fs::remove(dir / name);
        std::ofstream(dir / "old.attr") << "old attr";
        std::ofstream(dir / "old.png") << "old png";
    }
}

}  // namespace
}  // namespace tarnwick
