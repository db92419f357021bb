// How the window's program ends when something outside gives out: its
// display, its terminal, its memory, the pipe or the disk its recording
// goes to. The recording flown so far is kept where it can be, one line
// says what happened, and nothing hangs.

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

// The one screenshot in a folder.
std::filesystem::path onlyShot(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) taken.push_back(entry.path());
    return taken.size() == 1 ? taken[0] : std::filesystem::path();
}

enum class Ending { windowKilled, serverKilled, hangUp, quit, terminated, stalledTerminated, stalledHangUp };

struct EndingCase {
    const char* name;
    Ending ending;
    int status;
    std::string line;  // on stderr, without "tarnwick: "; the display's name follows "display "
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class RecordingKeptTest : public DesktopTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(RecordingKeptTest, ARecordingEndedFromOutsideIsKeptAndReplaysToTheFramesFlown) {
    const EndingCase& c = GetParam();
    const auto recording = dir_ / "flight.txt";
    const auto shots = dir_ / "shots";
    std::ofstream(recording) << "# an earlier flight\n5 75 75 -\n";
    ASSERT_NO_FATAL_FAILURE(launch({"--record", recording.string(), "--screenshots", shots.string()}));
    titleScreen();
    type("Return");
    xdotool("keydown", {"Up", "Right"});
    std::this_thread::sleep_for(600ms);
    type("F12");
    std::this_thread::sleep_for(300ms);

    pid_t outside = -1;
    switch (c.ending) {
    case Ending::windowKilled:
        outside = spawn({"xdotool", "windowkill", std::to_string(window_)}, {"DISPLAY=" + display_});
        break;
    case Ending::serverKilled:
        // The test's own connection goes first: Xlib would end the test.
        XCloseDisplay(x_);
        x_ = nullptr;
        kill(xvfb_, SIGTERM);
        waitForExit(xvfb_, 5s);
        xvfb_ = -1;
        break;
    case Ending::hangUp: kill(tarnwick_, SIGHUP); break;
    case Ending::quit: kill(tarnwick_, SIGQUIT); break;
    case Ending::terminated: kill(tarnwick_, SIGTERM); break;
    case Ending::stalledTerminated:
    case Ending::stalledHangUp:
        // The server stops answering with the window open: the frame loop
        // waits inside Xlib for ever. TearDown lets the server go on.
        XSync(x_, False);
        kill(xvfb_, SIGSTOP);
        kill(tarnwick_, c.ending == Ending::stalledTerminated ? SIGTERM : SIGHUP);
        break;
    }
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), c.status);
    if (xvfb_ > 0) kill(xvfb_, SIGCONT);
    if (outside > 0 && waitForExit(outside, 5s) == -1) kill(outside, SIGKILL);
    std::string line = c.line.empty() ? "" : "tarnwick: " + c.line + "\n";
    if (const size_t at = line.find("display "); at != std::string::npos) line.insert(at + 8, display_);
    EXPECT_EQ(readFile(stderr_), line);

    const std::filesystem::path shot = onlyShot(shots);
    ASSERT_FALSE(shot.empty());
    const long shown = shotFrame(shot);
    const std::string script = readFile(recording);
    ASSERT_EQ(script.rfind("# tarnwick ", 0), 0u) << script;
    EXPECT_GT(scriptFrames(script), shown);
    const auto dumps = dir_ / "dumps";
    const std::string replay = std::string(TARNWICK_REPLAY_PATH) + " " + recording.string() + " --dump " +
                               std::to_string(shown) + " --out " + dumps.string();
    ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
    char dumpName[32];
    std::snprintf(dumpName, sizeof dumpName, "frame-%06ld.png", shown);
    int w = 0, h = 0;
    const auto inWindow = pngPixels(shot, w, h);
    ASSERT_FALSE(inWindow.empty());
    EXPECT_TRUE(inWindow == pngPixels(dumps / dumpName, w, h)) << "the replayed frame differs from the window's";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RecordingKeptTest,
    ::testing::Values(EndingCase{"WindowKilled", Ending::windowKilled, 1, "the connection to display  was lost"},
                      EndingCase{"ServerKilled", Ending::serverKilled, 1, "the connection to display  was lost"},
                      EndingCase{"HangUp", Ending::hangUp, 1, "ended by SIGHUP (the terminal was closed)"},
                      EndingCase{"Quit", Ending::quit, 1, "ended by SIGQUIT"},
                      // An ordinary end, as closing the window is.
                      EndingCase{"Terminated", Ending::terminated, 0, ""},
                      // Once, both waited for ever; a second SIGTERM lost the recording.
                      EndingCase{"StalledTerminated", Ending::stalledTerminated, 1,
                                 "display  stopped answering, so SIGTERM ended the program after 2 seconds"},
                      EndingCase{"StalledHangUp", Ending::stalledHangUp, 1,
                                 "display  stopped answering, so SIGHUP ended the program after 2 seconds"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DesktopTest, ABurstOfFullScreenSwitchesLeavesTheWindowAnsweringAtOnce) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    type("Return");
    std::this_thread::sleep_for(300ms);
    // Spread over many frames, so that each frame has a switch of its own.
    std::vector<std::string> burst = {"--delay", "5"};
    burst.insert(burst.end(), 150, "F11");
    xdotool("key", burst);
    type("space");
    // Each switch once waited a tenth of a second: 15 s for the burst.
    EXPECT_EQ(waitForExit(tarnwick_, 5s), 0);
}

TEST_F(DesktopTest, ARecordingThatCannotBeWrittenIsOneLineAndStatusOne) {
    int broken[2];
    ASSERT_EQ(pipe(broken), 0);
    close(broken[0]);
    // A played flight of a thousand lines, flown in a moment: its recording
    // outgrows a limit that leaves room for the line on stderr.
    const auto script = dir_ / "tour.txt";
    {
        std::ofstream out(script);
        for (int i = 0; i < 500; ++i) out << "1 75 75 -\n1 76 75 -\n";
    }
    const auto recording = dir_ / "flight.txt";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ChildSetup setup;
        bool played;  // the script leaves the title and ends the flight itself
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        // No reader: the program once died of SIGPIPE without a word.
        {"closed pipe", {"--record", "/dev/stdout"}, outputTo(broken[1]), false, "Broken pipe"},
        // Past the file-size limit: SIGXFSZ once killed it the same way.
        {"size limit", {"--record", recording.string(), "--play", script.string(), "--fps", "1000"},
         limitedTo(RLIMIT_FSIZE, 1024), true, "File too large"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_ = 0;
        ASSERT_NO_FATAL_FAILURE(launch(c.args, c.setup));
        if (!c.played) {
            titleScreen();
            type("Return");
            std::this_thread::sleep_for(300ms);
            type("space");
        }
        EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 1);
        const std::string text = readFile(stderr_);
        EXPECT_EQ(text.rfind("tarnwick: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    }
    close(broken[1]);
    EXPECT_FALSE(std::filesystem::exists(recording));
}

TEST_F(DesktopTest, AWindowOpensAndFliesInAnAddressSpaceTooSmallForTheGlDriver) {
    if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    // The limit at which the software GL driver faulted while making its
    // context.
    ASSERT_NO_FATAL_FAILURE(launch({}, limitedTo(RLIMIT_AS, rlim_t{2'000'000} * 1024)));
    ASSERT_GT(titleScreen().countInRows(0, 7, white), 50);
    type("x");
    Shot flying;
    for (int i = 0; i < 100 && flying.pixels.empty(); ++i) {
        std::this_thread::sleep_for(50ms);
        const Shot shot = screenshot();
        if (!shot.pixels.empty() && shot.page(160, 40) == lightBlue) flying = shot;
    }
    EXPECT_FALSE(flying.pixels.empty()) << "no flight was drawn";
    type("space");
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST(DesktopOutOfMemory, AScriptTooBigToHoldIsOneLineAndStatusOne) {
    if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    const std::string base = "/tmp/tarnwick-oom-" + std::to_string(getpid());
    const std::string script = base + ".txt";
    {
        // Eight million lines, 64 MB held, under a 64 MB address space.
        std::ofstream out(script);
        std::string block;
        for (int i = 0; i < 4096; ++i) block += "1 75 75 -\n1 76 75 -\n";
        for (int i = 0; i < 1000; ++i) out << block;
    }
    const std::string command = "ulimit -v 65536 && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                std::string(TARNWICK_PATH) + " --play " + script + " 2>" + base + ".err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(base + ".err"), "tarnwick: out of memory while reading " + script + "\n");
    std::remove(script.c_str());
    std::remove((base + ".err").c_str());
}

// A display that takes the connection and never answers: an X server
// port on the loopback that nobody serves.
class SilentDisplay {
public:
    SilentDisplay() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 150; number < 250 && name_.empty(); ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(listener_, 8) == 0) {
                name_ = "127.0.0.1:" + std::to_string(number);
            }
        }
    }
    ~SilentDisplay() { close(listener_); }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    int listener_ = -1;
    std::string name_;
};

TEST(DesktopWithSilentDisplay, EndsAtTheDeadlineOrAtASignal) {
    const SilentDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no free port for a display";
    const std::string err = "/tmp/tarnwick-silent-" + std::to_string(getpid());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int signal;  // sent half a second in, or 0
        int status;
        std::string line;
    };
    // clang-format off
    const Case cases[] = {
        {"deadline", {"--display-timeout", "1"}, 0, 1,
         "tarnwick: display " + display.name() + " did not answer within 1 second (--display-timeout sets the wait)\n"},
        {"SIGTERM", {}, SIGTERM, 128 + SIGTERM, ""},
        {"SIGINT", {}, SIGINT, 128 + SIGINT, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> command = {TARNWICK_PATH};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const pid_t tarnwick = spawn(command, {"DISPLAY=" + display.name()}, errorsTo(err));
        ASSERT_GT(tarnwick, 0);
        if (c.signal != 0) {
            std::this_thread::sleep_for(500ms);
            kill(tarnwick, c.signal);
        }
        // Well before the default deadline of 10 seconds.
        const int status = waitForExit(tarnwick, 5s);
        if (status == -1) {
            kill(tarnwick, SIGKILL);
            waitForExit(tarnwick, 2s);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(readFile(err), c.line);
    }
    std::remove(err.c_str());
}

}  // namespace
