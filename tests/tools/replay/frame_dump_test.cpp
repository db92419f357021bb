#include "replay/frame_dump.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "support/temp_folder.h"
#include "tools/replay/built_tool.h"

extern char** environ;

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runShell;

class FrameDumpTest : public tarnwick::testing::TempFolderTest {
protected:
    std::string writeScript(const std::string& text) {
        const fs::path path = dir / "flight.txt";
        std::ofstream(path) << text;
        return path.string();
    }
};

// What is wrong with a dump folder's visible files, empty when nothing:
// every frame is a 64000-byte .attr and a PNG that reaches its last chunk,
// never one without the other.
std::string halfFrames(const fs::path& folder) {
    std::string problems;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path path = entry.path();
        const std::string name = path.filename().string();
        if (name[0] == '.') continue;
        if (path.extension() == ".attr") {
            if (fs::file_size(path) != 64000) problems += name + " is cut short; ";
            if (!fs::exists(fs::path(path).replace_extension(".png"))) problems += name + " has no picture; ";
        } else if (path.extension() == ".png") {
            const std::string bytes = readFile(path);
            if (bytes.size() < 12 || bytes.compare(bytes.size() - 8, 4, "IEND") != 0) {
                problems += name + " is cut short; ";
            }
            if (!fs::exists(fs::path(path).replace_extension(".attr"))) problems += name + " has no .attr; ";
        }
    }
    return problems;
}

// Starts the tool; its stderr goes into a pipe, whose reading end is
// returned in errRead, so that the end of that pipe shows when every
// process of the run is gone, not just the tool itself.
pid_t startTool(const std::vector<std::string>& args, int& errRead) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(TARNWICK_REPLAY_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, TARNWICK_REPLAY_PATH, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    errRead = pipeEnds[0];
    return pid;
}

// Reads the pipe to its end: until every process holding it has gone.
void drain(int fd) {
    char buffer[256];
    while (read(fd, buffer, sizeof buffer) > 0) {}
    close(fd);
}

TEST_F(FrameDumpTest, AKilledDumpLeavesOnlyWholeFramesAndTheNextRunClearsItsLitter) {
    constexpr int frames = 30;
    const std::string script = writeScript(std::to_string(frames) + " 150 75 -\n");
    std::string list = "1";
    for (int frame = 2; frame <= frames; ++frame) list += "," + std::to_string(frame);
    const fs::path out = dir / "frames";
    const std::vector<std::string> args = {script, "--dump", list, "--out", out.string()};

    // Kills at moments spread over a whole run, the earlier runs' frames
    // in place, so that writes of new frames and of replaced ones are both
    // cut short.
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> moment(0, 60'000);
    for (int kill = 0; kill < 100; ++kill) {
        int errRead = -1;
        const pid_t pid = startTool(args, errRead);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        drain(errRead);
        if (!fs::exists(out)) continue;
        const std::string problems = halfFrames(out);
        ASSERT_EQ(problems, "") << "after kill " << kill;
    }

    std::string err;
    ASSERT_EQ(runShell("TOOL " + script + " --dump " + list + " --out " + out.string(), dir / "err.txt", err), 0)
        << err;
    EXPECT_EQ(halfFrames(out), "");
    size_t visible = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name[0], '.') << name;
        ++visible;
    }
    EXPECT_EQ(visible, 2u * frames);
}

TEST_F(FrameDumpTest, AFrameThatCannotBeWrittenLeavesTheEarlierRunsFiles) {
    const std::string script = writeScript("3 75 75 -\n");
    const fs::path out = dir / "frames";
    fs::create_directories(out / "frame-000002.png");
    std::ofstream(out / "frame-000002.attr") << "an earlier run's";
    std::string err;
    EXPECT_EQ(runShell("TOOL " + script + " --dump 1,2,3 --out " + out.string(), dir / "err.txt", err), 3);
    EXPECT_EQ(err, "tarnwick-replay: cannot write " + (out / "frame-000002.png").string() + ": Is a directory\n");
    EXPECT_EQ(readFile(out / "frame-000002.attr"), "an earlier run's");
    EXPECT_EQ(fs::file_size(out / "frame-000001.attr"), 64000u);
    EXPECT_FALSE(fs::exists(out / "frame-000003.attr"));
}

}  // namespace
}  // namespace tarnwick::replay
