#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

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
    // clang-format off
    const Case cases[] = {
        {in + " --gif ./stdout > out.gif", 0, "out.gif", ""},
        {in + " --gif ./fd1 > out.gif", 0, "out.gif", ""},
        {in + " --gif ./stdout | cat > piped.gif", 0, "piped.gif", ""},
        {in + " --gif ./fd1 | cat > piped.gif", 0, "piped.gif", ""},
        {in + " --gif ./stdout >&-", 3, "", "tarnwick-replay: cannot write ./stdout: Bad file descriptor\n"},
        {in + " --gif ./fd1 >&-", 3, "", "tarnwick-replay: cannot write ./fd1: Bad file descriptor\n"},
        {in + " --gif /dev/null", 0, "", ""},
    };
    // clang-format on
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
    std::ofstream(dir / "map.png") << "earlier";
    struct Case {
        std::string command;
        fs::path file;
    };
    // clang-format off
    const Case cases[] = {
        {"ulimit -f 100; exec TOOL " + script + " --dump 1,2 --out " + frames.string(), frames / "frame-000001.attr"},
        {"ulimit -f 20; exec TOOL " + script + " --gif " + (dir / "flight.gif").string(), dir / "flight.gif"},
        {"ulimit -f 2; exec TOOL " + script + " --world-map " + (dir / "map.png").string(), dir / "map.png"},
    };
    // clang-format on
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

// The system calls that put files on the disk and under their names, in
// the order the tool made them (strace follows the child that places a
// dump's pair of files). Empty when strace cannot run here.
std::vector<std::string> syncsAndNamings(const fs::path& dir, const std::string& command) {
    const fs::path log = dir / "strace.txt";
    std::string err;
    // LeakSanitizer refuses to run under a tracer; nothing else changes.
    const int status = runShell("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o " + log.string() +
                                    " -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2,link,linkat " + command,
                                dir / "err.txt", err);
    std::vector<std::string> calls;
    if (status != 0) return calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Each line starts with the process's number, padded with spaces.
        const size_t call = line.find_first_not_of(' ', line.find(' '));
        if (call != std::string::npos && line.find('(') != std::string::npos) calls.push_back(line.substr(call));
    }
    return calls;
}

// A file is on the disk before it takes its name, and the name after, so
// that a power loss leaves the earlier file or the whole new one. A dump of
// many frames is synced once, at the end.
TEST_F(ReplayMainTest, FilesReachTheDiskBeforeTheirNamesAndADumpOnceAtTheEnd) {
    if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot run here";
    const std::string gif = (dir / "flight.gif").string();
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a GIF" : "a new GIF");
        const std::vector<std::string> calls = syncsAndNamings(dir, "TOOL " + script + " --gif " + gif);
        const auto named = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(", \"" + gif + "\"") != std::string::npos;
        });
        ASSERT_NE(named, calls.end()) << "the GIF never took its name";
        EXPECT_TRUE(std::any_of(calls.begin(), named, [](const std::string& c) { return c.rfind("fsync(", 0) == 0; }));
        EXPECT_TRUE(std::any_of(named, calls.end(), [](const std::string& c) { return c.rfind("fsync(", 0) == 0; }));
    }
    const fs::path frames = dir / "frames";
    fs::create_directories(frames);
    const std::vector<std::string> calls =
        syncsAndNamings(dir, "TOOL " + script + " --dump 1,2,3 --out " + frames.string());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("fsync(", 0) == 0; }),
              0);
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("syncfs(", 0) == 0; }), 1);
    EXPECT_EQ(calls.back().rfind("syncfs(", 0), 0u) << calls.back();
}

}  // namespace
}  // namespace tarnwick::replay
