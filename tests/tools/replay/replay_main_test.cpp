#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"
#include "tools/replay/built_tool.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runShell;

class ReplayMainTest : public tarnwick::testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        script = (dir / "flight.txt").string();
        std::ofstream(script) << "60 150 75 -\n";
    }
    std::string script;
};

// The standard output named through a link in the folder, as a user might
// make one; the link itself must never be replaced.
TEST_F(ReplayMainTest, AGifToALinkToTheStandardOutputReachesWhateverItIs) {
    fs::create_symlink("/dev/stdout", dir / "stdout");
    fs::create_symlink("/proc/self/fd/1", dir / "fd1");
    struct Case {
        std::string command;
        int status;
        std::string received;  // the file that must hold the GIF, if any
        std::string err;
    };
    const std::string in = "cd " + dir.string() + " && TOOL " + script;
    const Case cases[] = {
        {in + " --gif ./stdout > out.gif", 0, "out.gif", ""},
        {in + " --gif ./fd1 > out.gif", 0, "out.gif", ""},
        {in + " --gif ./stdout | cat > piped.gif", 0, "piped.gif", ""},
        {in + " --gif ./fd1 | cat > piped.gif", 0, "piped.gif", ""},
        {in + " --gif ./stdout >&-", 3, "", "tarnwick-replay: cannot write ./stdout: Bad file descriptor\n"},
        {in + " --gif ./fd1 >&-", 3, "", "tarnwick-replay: cannot write ./fd1: Bad file descriptor\n"},
        {in + " --gif /dev/null", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove(dir / "out.gif");
        fs::remove(dir / "piped.gif");
        std::string err;
        EXPECT_EQ(runShell(c.command, dir / "err.txt", err), c.status);
        EXPECT_EQ(err, c.err);
        if (!c.received.empty()) {
            EXPECT_EQ(readFile(dir / c.received).substr(0, 6), "GIF89a");
        }
        EXPECT_TRUE(fs::is_symlink(dir / "stdout"));
        EXPECT_TRUE(fs::is_symlink(dir / "fd1"));
        EXPECT_EQ(fs::read_symlink(dir / "stdout"), "/dev/stdout");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// With no shell trap on SIGXFSZ: the tool itself takes a file grown past
// the limit as a failed write, as it takes a full disk.
TEST_F(ReplayMainTest, AFileSizeLimitIsAFailedWriteThatKeepsTheEarlierFile) {
    const fs::path frames = dir / "frames";
    fs::create_directories(frames);
    std::ofstream(frames / "frame-000001.attr") << "earlier";
    std::ofstream(frames / "frame-000001.png") << "earlier";
    std::ofstream(dir / "flight.gif") << "earlier";
    struct Case {
        std::string command;
        fs::path file;
    };
    const Case cases[] = {
        {"ulimit -f 100; exec TOOL " + script + " --dump 1,2 --out " + frames.string(), frames / "frame-000001.attr"},
        {"ulimit -f 20; exec TOOL " + script + " --gif " + (dir / "flight.gif").string(), dir / "flight.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string err;
        EXPECT_EQ(runShell(c.command, dir / "err.txt", err), 3);
        EXPECT_EQ(err, "tarnwick-replay: cannot write " + c.file.string() + ": File too large\n");
        EXPECT_EQ(readFile(c.file), "earlier");
    }
    EXPECT_EQ(readFile(frames / "frame-000001.png"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(frames), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace tarnwick::replay
