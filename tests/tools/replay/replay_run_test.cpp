#include "replay/replay_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include "hosts/shared/loaded_world.h"
#include "hosts/shared/world_identity.h"
#include "support/decoded_gif.h"
#include "support/decoded_link.h"
#include "support/temp_folder.h"
#include "tools/replay/built_tool.h"
#include "replay_tool_test.h"
#include "version.h"
#include "world/world_data.h"
#include "world/world_printing.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;
using tarnwick::testing::fromBase64Url;
using tarnwick::testing::inflateZlib;
using tarnwick::testing::linkParts;
using testing::runShell;

class ReplayRunTest : public testing::ReplayToolTest {
protected:
    std::string writeScript(const std::string& text) { return write("flight.txt", text); }

    std::vector<std::string> stdoutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ReplayRunTest, TracePrintsElevenIntegersPerFrameAndEndsAfterTheLastFrame) {
    const std::string script = writeScript("2 75 75 -\n1 75 0 -\n");
    ASSERT_EQ(run({script, "--trace"}), 0) << errorText;
    const std::vector<std::string> lines = stdoutLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1 -1000 150 400 90 0 0 0 0 0 " + lines[0].substr(lines[0].rfind(' ') + 1));
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        int value;
        int count = 0;
        while (fields >> value) ++count;
        EXPECT_EQ(count, 11) << line;
    }
    // The third frame's stick forward is never applied: SPACE ends the run
    // after that frame is shown.
    EXPECT_EQ(lines[2].substr(0, 2), "3 ");
    std::istringstream third(lines[2]);
    int k, x, y, z, heading, turn, speed;
    third >> k >> x >> y >> z >> heading >> turn >> speed;
    EXPECT_EQ(speed, 0);
}

TEST_F(ReplayRunTest, FramesReadTheScriptedStickAndButtons) {
    // Frame 1 climbs with A; frame 2 pushes the stick forward. The trace of
    // frame k shows the state that frame k - 1's controls left.
    const std::string script = writeScript("1 75 75 A\n1 75 0 -\n1 75 75 -\n");
    ASSERT_EQ(run({script, "--trace"}), 0) << errorText;
    const std::vector<std::string> lines = stdoutLines();
    ASSERT_EQ(lines.size(), 3u);
    std::istringstream second(lines[1]);
    int k, x, y, z, heading, turn, speed, climb;
    second >> k >> x >> y >> z >> heading >> turn >> speed >> climb;
    EXPECT_EQ(climb, 1);
    EXPECT_EQ(y, 151);
    std::istringstream third(lines[2]);
    third >> k >> x >> y >> z >> heading >> turn >> speed >> climb;
    EXPECT_EQ(speed, 2);
    EXPECT_EQ(x, -992);
}

TEST_F(ReplayRunTest, DumpsWriteAttributeAndPngFilesForListedFrames) {
    const std::string script = writeScript("3 75 75 -\n");
    const fs::path out = dir / "frames";
    ASSERT_EQ(run({script, "--dump", "3,1", "--out", out.string()}), 0) << errorText;
    EXPECT_EQ(fs::file_size(out / "frame-000001.attr"), 64000u);
    EXPECT_EQ(fs::file_size(out / "frame-000003.attr"), 64000u);
    EXPECT_FALSE(fs::exists(out / "frame-000002.attr"));
    std::ifstream png(out / "frame-000001.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::ifstream attr(out / "frame-000001.attr", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(attr)), std::istreambuf_iterator<char>());
    for (char b : bytes) ASSERT_LE(static_cast<unsigned char>(b), 15);
}

TEST_F(ReplayRunTest, BenchPrintsFramesSecondsAndRateLast) {
    const std::string script = writeScript("4 75 75 -\n");
    ASSERT_EQ(run({script, "--bench", "--trace"}), 0);
    const std::vector<std::string> lines = stdoutLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back().rfind("4 frames in ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(" s: "), std::string::npos);
    EXPECT_NE(lines.back().find(" frames/s"), std::string::npos);
}

TEST_F(ReplayRunTest, MalformedScriptIsRefusedBeforeAnythingRuns) {
    const std::string script = writeScript("1 75 75 -\n1 75 300 -\n");
    EXPECT_EQ(run({script, "--trace"}), 2);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(errorText, script + ":2: AXIS1 must be 0 to 255, found \"300\"\n");
}

TEST_F(ReplayRunTest, BadArgumentsAreRefusedNamingWhatIsWrongThenWhereTheHelpIs) {
    const std::string script = writeScript("1 75 75 -\n");
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the first line of the message names
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{}, "SCRIPT"},
        {{"--print-world", script}, "SCRIPT"},
        {{script, "--dump", "1"}, "--out"},
        {{script, "--out", dir.string()}, "--dump"},
        {{script, "--dump", "0", "--out", dir.string()}, "--dump"},
        {{script, "--dump", "1,,2", "--out", dir.string()}, "--dump"},
        {{script, "--dump"}, "--dump"},
        {{script, "--frobnicate"}, "--frobnicate"},
        {{script, "--trace", "--trace"}, "--trace"},
        {{script, script}, script},
        {{script, "--gif"}, "--gif"},
        {{script, "--gif", "--trace"}, "--gif"},
        {{script, "--gif", "a.gif", "--gif", "b.gif"}, "--gif"},
        {{script, "--gif-every", "2"}, "--gif"},
        {{script, "--gif", "a.gif", "--gif-every", "0"}, "--gif-every"},
        {{script, "--gif", "a.gif", "--gif-every", "1001"}, "--gif-every"},
        {{script, "--gif", "a.gif", "--gif-every", "two"}, "--gif-every"},
        {{script, "--gif", "a.gif", "--gif-every", "0x10"}, "--gif-every"},
        {{script, "--gif", "a.gif", "--gif-every", ""}, "--gif-every"},
        // An empty value names no file; it is not the option left out.
        {{script, "--gif", ""}, "--gif"},
        {{script, "--dump", "1", "--out", ""}, "--out"},
        {{script, "--dump", "", "--out", dir.string()}, "--dump"},
        {{script, "--link"}, "--link"},
        {{script, "--link", ""}, "--link"},
        {{script, "--link", "ftp://example.org/"}, "http:// or https://"},
        {{script, "--link", "example.org/tarnwick"}, "http:// or https://"},
        {{script, "--link", "https://"}, "no host"},
        {{script, "--link", "http:///tarnwick"}, "no host"},
        {{script, "--link", "https://example.org/#top"}, "fragment"},
        {{script, "--link", "https://example.org/a b"}, "spaces"},
        {{script, "--link", "https://example.org/" + std::string(40000, 'x')}, "the address is too long"},
        {{script, "--link", "https://example.org/", "--trace"}, "--trace"},
        {{script, "--link", "https://example.org/", "--gif", "a.gif"}, "--gif"},
        {{script, "--link", "https://example.org/", "--video", "a.webm"}, "--video"},
        {{script, "--video", "-", "--trace"}, "--trace"},
        {{script, "--video", "-", "--bench"}, "--bench"},
        {{script, "--video", "--trace"}, "--video"},
        {{script, "--video-scale", "2"}, "--video"},
        {{script, "--video", "a.webm", "--video-scale", "0"}, "--video-scale"},
        {{script, "--video", "a.webm", "--video-scale", "17"}, "--video-scale"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        expectRefusedNaming(c.args, c.named);
    }
    // A script that cannot be read is refused like a malformed one.
    EXPECT_EQ(run({(dir / "missing.txt").string()}), 2);
    EXPECT_EQ(errorText, (dir / "missing.txt").string() + ": cannot read the file: No such file or directory\n");
}

TEST_F(ReplayRunTest, HelpAndVersionGoToStandardOutputAndSucceed) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(output.rfind("Usage: tarnwick-replay", 0), 0u) << output;
    for (const char* option : {"--trace", "--dump", "--out", "--bench", "--gif", "--gif-every", "--video",
                               "--video-scale", "--link", "--world-map", "--check-world", "--version"}) {
        EXPECT_NE(output.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(errorText.empty());
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(output, "tarnwick-replay " + std::string(tarnwick::programVersion) + "\n");
}

TEST_F(ReplayRunTest, TheBuiltToolExitsTwoOnAMalformedScript) {
    const std::string script = writeScript("1 75 75 Z\n");
    const std::string command = std::string(TARNWICK_REPLAY_PATH) + " " + script + " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err.txt");
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line, script + ":1: BUTTONS must be one of - A C AC, found \"Z\"");
}

TEST_F(ReplayRunTest, AFramePastTheScriptsEndIsRefusedBeforeAnythingIsMade) {
    const std::string script = writeScript("240 75 75 -\n");
    const fs::path out = dir / "frames";
    EXPECT_EQ(run({script, "--dump", "1,241", "--out", out.string()}), 2);
    EXPECT_EQ(errorText, "tarnwick-replay: frame 241 is past the script's 240 frames\n");
    EXPECT_FALSE(fs::exists(out));
    // Frame lists read numbers as scripts do: a '+' is fine, a '-' is not.
    EXPECT_EQ(run({script, "--dump", "+240", "--out", out.string()}), 0) << errorText;
    EXPECT_TRUE(fs::exists(out / "frame-000240.attr"));
    EXPECT_EQ(run({script, "--dump", "-0", "--out", out.string()}), 2);
    // A forgotten value is not taken from the next option.
    EXPECT_EQ(run({script, "--dump", "1", "--out", "--trace"}), 2);
    EXPECT_FALSE(fs::exists("--trace"));
}

TEST_F(ReplayRunTest, OutputThatCannotBeWrittenIsAnErrorWithStatusThree) {
    const std::string script = writeScript("240 75 75 -\n");
    const std::string tool = TARNWICK_REPLAY_PATH;
    struct Case {
        std::string command;
        std::string why;
    };
    // clang-format off
    const Case cases[] = {
        {tool + " " + script + " --trace >/dev/full", "No space left on device"},
        {tool + " " + script + " --bench >/dev/full", "No space left on device"},
        {tool + " " + script + " --trace >&-", "Bad file descriptor"},
        {tool + " --help >/dev/full", "No space left on device"},
        {tool + " --version >/dev/full", "No space left on device"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string err;
        EXPECT_EQ(runShell(c.command, dir / "err.txt", err), 3);
        EXPECT_EQ(err, "tarnwick-replay: cannot write the standard output: " + c.why + "\n");
    }
    // A reader that goes away: the tool says so and exits 3, rather than
    // dying of SIGPIPE.
    // (A trace far larger than a pipe holds, so the reader is gone before
    // it ends.)
    const std::string longer = writeScript("20000 75 75 -\n");
    std::string err;
    const fs::path statusFile = dir / "status.txt";
    runShell("(" + tool + " " + longer + " --trace; echo $? >" + statusFile.string() + ") | head -n 1 >/dev/null",
             dir / "err.txt", err);
    std::ifstream statusIn(statusFile);
    int status = -1;
    statusIn >> status;
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err, "tarnwick-replay: cannot write the standard output: Broken pipe\n");
}

TEST_F(ReplayRunTest, ADumpThatCannotBeWrittenLeavesNoPartOfItself) {
    // Files may not grow past 51200 bytes, so the first 64000-byte .attr
    // fails part way, as on a full disk.
    const std::string script = writeScript("3 75 75 -\n");
    const fs::path out = dir / "frames";
    std::string err;
    const int status = runShell("trap \"\" XFSZ; ulimit -f 100; exec " + std::string(TARNWICK_REPLAY_PATH) + " " +
                                    script + " --dump 1,2 --out " + out.string(),
                                dir / "err.txt", err);
    EXPECT_EQ(status, 3);
    EXPECT_NE(err.find("cannot write " + (out / "frame-000001.attr").string() + ": File too large"), std::string::npos)
        << err;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 0);

    // A folder where frame 2's picture should go: frame 1 stays whole, and
    // frame 2 leaves neither of its files.
    fs::create_directories(out / "frame-000002.png");
    EXPECT_EQ(run({script, "--dump", "1,2,3", "--out", out.string()}), 3);
    EXPECT_NE(errorText.find("Is a directory"), std::string::npos) << errorText;
    EXPECT_EQ(fs::file_size(out / "frame-000001.attr"), 64000u);
    EXPECT_TRUE(fs::exists(out / "frame-000001.png"));
    EXPECT_FALSE(fs::exists(out / "frame-000002.attr"));
    EXPECT_FALSE(fs::exists(out / "frame-000003.attr"));
}

// A dumped PNG as 0xRRGGBB pixels; empty when it cannot be read.
std::vector<uint32_t> pngPixels(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return pixels;
}

class ReplayGifTest : public ReplayRunTest {
protected:
    tarnwick::testing::DecodedGif decode(const fs::path& path) {
        tarnwick::testing::DecodedGif gif;
        std::string error;
        EXPECT_TRUE(tarnwick::testing::decodeGif(path.string(), gif, error)) << error;
        return gif;
    }
};

// Turning on the spot changes the view in every frame, so no frame is
// merged into the one before.
TEST_F(ReplayGifTest, FramesOneEveryKthAndTheLastAreShownForTheirShareOfTheFlight) {
    struct Case {
        int frames;
        std::vector<std::string> every;  // the --gif-every arguments, if any
        std::vector<int> delays;
        int total;  // the flight's length in hundredths, rounded
    };
    // clang-format off
    const Case cases[] = {
        // Frames 1, 3, 5, 7 (the default K of 2): 3.33 hundredths each,
        // the rounding carried; the last one frame, so at least 2.
        {7, {}, {3, 4, 3, 2}, 12},
        // Frames 1, 4, 7 and 9, the last, three frames short of the next.
        {9, {"--gif-every", "3"}, {5, 5, 3, 2}, 15},
        // Read in decimal, as written: 03 is 3, not an octal number.
        {9, {"--gif-every", "03"}, {5, 5, 3, 2}, 15},
        // Every frame: 1.67 hundredths each, shown as 2, so longer.
        {4, {"--gif-every", "1"}, {2, 2, 2, 2}, 8},
        {3, {"--gif-every", "1000"}, {3, 2}, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const std::string script = writeScript(std::to_string(c.frames) + " 150 75 -\n");
        std::vector<std::string> args = {script, "--gif", (dir / "flight.gif").string()};
        args.insert(args.end(), c.every.begin(), c.every.end());
        ASSERT_EQ(run(args), 0) << errorText;
        EXPECT_TRUE(output.empty());
        const tarnwick::testing::DecodedGif gif = decode(dir / "flight.gif");
        std::vector<int> delays;
        for (const auto& image : gif.images) delays.push_back(image.delay);
        EXPECT_EQ(delays, c.delays);
        EXPECT_TRUE(gif.loopsForever);
        EXPECT_EQ(gif.totalDelay(), c.total);
    }
}

TEST_F(ReplayGifTest, ThePicturesLaidOverEachOtherAreTheDumpedFrames) {
    const std::string script = writeScript("5 150 75 -\n4 75 0 -\n");
    const fs::path frames = dir / "frames";
    ASSERT_EQ(run({script, "--gif", (dir / "flight.gif").string(), "--gif-every", "3", "--dump", "1,4,7,9", "--out",
                   frames.string()}),
              0)
        << errorText;
    const tarnwick::testing::DecodedGif gif = decode(dir / "flight.gif");
    ASSERT_EQ(gif.width, 320);
    ASSERT_EQ(gif.height, 200);
    ASSERT_EQ(gif.globalColours.size(), 16u);
    ASSERT_EQ(gif.images.size(), 4u);
    const auto pictures = gif.composed();
    std::vector<uint32_t> before;
    const int shown[] = {1, 4, 7, 9};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(shown[i]);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", shown[i]);
        const std::vector<uint32_t> dumped = pngPixels(frames / name);
        ASSERT_EQ(dumped.size(), 64000u);
        EXPECT_TRUE(pictures[i] == dumped);
        const auto& image = gif.images[i];
        EXPECT_EQ(image.disposal, DISPOSE_DO_NOT);
        EXPECT_TRUE(image.localColours.empty());  // the palette is the same all flight
        // The whole page first, then just the rectangle of what changed.
        int left = 0, top = 0, right = 319, bottom = 199;
        if (i > 0) {
            left = 320, top = 200, right = -1, bottom = -1;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    if (dumped[y * 320 + x] == before[y * 320 + x]) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
            ASSERT_GE(right, left);
            EXPECT_LT((right - left + 1) * (bottom - top + 1), 64000);
        }
        EXPECT_EQ(image.left, left);
        EXPECT_EQ(image.top, top);
        EXPECT_EQ(image.width, right - left + 1);
        EXPECT_EQ(image.height, bottom - top + 1);
        before = dumped;
    }
}

TEST_F(ReplayGifTest, AGifThatCannotBeWrittenIsStatusThreeAndLeavesNothing) {
    const std::string script = writeScript("60 150 75 -\n");
    const std::string missing = (dir / "missing" / "flight.gif").string();
    EXPECT_EQ(run({script, "--gif", missing}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write " + missing + ": No such file or directory\n");
    EXPECT_EQ(run({script, "--gif", dir.string()}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write " + dir.string() + ": Is a directory\n");
    // A full disk.
    EXPECT_EQ(run({script, "--gif", "/dev/full"}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write /dev/full: No space left on device\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // Files may not grow past 10240 bytes: the GIF fails part way through
    // the flight, and the file it was to replace keeps its bytes.
    const fs::path out = dir / "gif";
    fs::create_directories(out);
    std::ofstream(out / "flight.gif") << "old";
    std::string err;
    EXPECT_EQ(runShell("trap \"\" XFSZ; ulimit -f 20; exec " + std::string(TARNWICK_REPLAY_PATH) + " " + script +
                           " --gif " + (out / "flight.gif").string(),
                       dir / "err.txt", err),
              3);
    EXPECT_EQ(err, "tarnwick-replay: cannot write " + (out / "flight.gif").string() + ": File too large\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    std::ifstream old(out / "flight.gif");
    std::string kept;
    old >> kept;
    EXPECT_EQ(kept, "old");
}

TEST_F(ReplayRunTest, ALinkIsTheAddressAndTheScriptsOwnBytesCompressed) {
    // A byte order mark, comments, CR LF and a lone CR: kept as they are.
    const std::string text = "\xEF\xBB\xBF# a short flight\r\n10 150 75 -   # turn\r\n\n5 75 0 A\r3 75 75 -";
    const std::string script = writeScript(text);
    const std::string url = "https://example.org/tarnwick/?fps=30";
    ASSERT_EQ(run({script, "--link", url}), 0) << errorText;
    EXPECT_TRUE(errorText.empty());
    ASSERT_EQ(stdoutLines().size(), 1u);
    const std::string link = stdoutLines()[0];
    const std::string prefix = url + "#flight=1.";
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    std::string compressed, bytes;
    ASSERT_TRUE(fromBase64Url(link.substr(prefix.size()), compressed)) << link;
    ASSERT_TRUE(inflateZlib(compressed, bytes));
    EXPECT_EQ(bytes, text);
    // An upper-case scheme is a scheme too.
    EXPECT_EQ(run({script, "--link", "HTTP://127.0.0.1:8080/"}), 0) << errorText;
    // A malformed script is refused as a flight would refuse it.
    EXPECT_EQ(run({writeScript("1 75 75 Z\n"), "--link", url}), 2);
    EXPECT_EQ(errorText, script + ":1: BUTTONS must be one of - A C AC, found \"Z\"\n");
    EXPECT_TRUE(output.empty());
}

// The built-in world written out, with its last pyramid moved: a world of
// its own, in a file with comments and CR LF line ends, which a link must
// carry as they are.
std::string otherWorldText() {
    std::string text = commentedWorld(worldData());
    const size_t at = text.find("3500 50 -3500");
    text.replace(at, 13, "3500 50 -3400");
    for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2) text.insert(i, "\r");
    return text;
}

TEST_F(ReplayRunTest, ALinkWithAWorldCarriesTheWorldFilesOwnBytesAfterTheFlights) {
    const std::string url = "https://example.org/tarnwick/";
    const std::string flightText = "# over the towers\n40 150 75 A\n200 75 0 -\n";
    const std::string script = writeScript(flightText);
    const std::string worldText = otherWorldText();
    const fs::path worldPath = dir / "moved.world";
    std::ofstream(worldPath, std::ios::binary) << worldText;
    ASSERT_EQ(run({script, "--link", url, "--world", worldPath.string()}), 0) << errorText;
    ASSERT_EQ(stdoutLines().size(), 1u);
    std::string flight, world;
    bool hasWorld = false;
    ASSERT_TRUE(linkParts(stdoutLines()[0], url, flight, world, hasWorld)) << output;
    EXPECT_TRUE(hasWorld);
    EXPECT_EQ(world, worldText);
    // The flight names its world, as a recording flown there does: cut short
    // of its world part, the link flies in no other world.
    LoadedWorld moved;
    std::string error;
    ASSERT_TRUE(loadWorldFile(worldPath.string(), moved, error)) << error;
    EXPECT_EQ(flight, worldLine(moved.identity) + flightText);
    const std::string cut = (dir / "cut.txt").string();
    std::ofstream(cut, std::ios::binary) << flight;
    EXPECT_EQ(run({cut}), 2);
    EXPECT_EQ(errorText, "tarnwick-replay: " + cut + ": the flight was flown in the world \"moved\" (sha256 " +
                             moved.identity.hash.substr(0, 12) +
                             "), not in the built-in world; give that world's file with --world FILE\n");
    EXPECT_EQ(run({cut, "--world", worldPath.string()}), 0) << errorText;
    // After a byte order mark, which stays first.
    const std::string marked = (dir / "marked.txt").string();
    std::ofstream(marked, std::ios::binary) << "\xEF\xBB\xBF" << flightText;
    ASSERT_EQ(run({marked, "--link", url, "--world", worldPath.string()}), 0) << errorText;
    ASSERT_TRUE(linkParts(stdoutLines()[0], url, flight, world, hasWorld)) << output;
    EXPECT_EQ(flight, "\xEF\xBB\xBF" + worldLine(moved.identity) + flightText);

    // Without --world, or with the built-in world's own file, the link is
    // the flight's alone: every page has that world.
    const fs::path builtIn = dir / "built-in.world";
    std::ofstream(builtIn, std::ios::binary) << commentedWorld(worldData());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{script, "--link", url}, {script, "--link", url, "--world", builtIn.string()}}) {
        ASSERT_EQ(run(args), 0) << errorText;
        ASSERT_TRUE(linkParts(stdoutLines()[0], url, flight, world, hasWorld)) << output;
        EXPECT_FALSE(hasWorld) << output;
        EXPECT_EQ(flight, flightText);
    }
}

TEST_F(ReplayRunTest, ALinkIsRefusedForABadWorldOrARecordingOfAnotherWorld) {
    const std::string url = "https://example.org/";
    const fs::path worldPath = dir / "moved.world";
    std::ofstream(worldPath, std::ios::binary) << otherWorldText();
    LoadedWorld moved;
    std::string error;
    ASSERT_TRUE(loadWorldFile(worldPath.string(), moved, error)) << error;

    const fs::path bad = dir / "bad.world";
    std::ofstream(bad) << "4 100 180 19 2\nx\n";
    const std::string script = writeScript("10 75 75 -\n");
    EXPECT_EQ(run({script, "--link", url, "--world", bad.string()}), 2);
    EXPECT_EQ(errorText.rfind(bad.string() + ":2:1: ", 0), 0u) << errorText;
    EXPECT_EQ(run({script, "--link", url, "--world", (dir / "missing.world").string()}), 2);
    EXPECT_EQ(errorText, (dir / "missing.world").string() + ": cannot read the file: No such file or directory\n");
    EXPECT_TRUE(output.empty());

    // A recording flown in the moved world makes a link only with that world.
    const std::string recording = writeScript("# tarnwick\n" + worldLine(moved.identity) + "\n10 75 75 -\n");
    EXPECT_EQ(run({recording, "--link", url}), 2);
    EXPECT_NE(errorText.find("the flight was flown in the world"), std::string::npos) << errorText;
    EXPECT_TRUE(output.empty());
    // It names the world already, and goes as it is.
    EXPECT_EQ(run({recording, "--link", url, "--world", worldPath.string()}), 0) << errorText;
    std::string flight, world;
    bool hasWorld = false;
    ASSERT_TRUE(linkParts(stdoutLines()[0], url, flight, world, hasWorld)) << output;
    EXPECT_EQ(flight, "# tarnwick\n" + worldLine(moved.identity) + "\n10 75 75 -\n");
}

TEST_F(ReplayRunTest, AFlightTooLongForALinkIsRefusedWithAWordToShareTheFile) {
    // Random lines compress to about 4 bytes each: a few thousand fit.
    std::mt19937 random(11);
    auto randomScript = [&](int lines, const std::string& name) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += std::to_string(random() % 100 + 1) + ' ' + std::to_string(random() % 256) + ' ' +
                    std::to_string(random() % 256) + ' ' + "-AC"[random() % 3] + '\n';
        }
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string fits = randomScript(2000, "fits.txt");
    ASSERT_EQ(run({fits, "--link", "http://example.org/"}), 0) << errorText;
    EXPECT_LE(output.size(), 32768u + 1);
    const std::string tooLong = randomScript(20000, "long.txt");
    EXPECT_EQ(run({tooLong, "--link", "http://example.org/"}), 2);
    EXPECT_EQ(errorText, "tarnwick-replay: " + tooLong +
                             ": the flight is too long for a link (over 32768 bytes); share the file instead\n");
    EXPECT_TRUE(output.empty());

    // A flight that fits alone, in a world that fits alone, may not fit
    // with it: random letters in the world's comments.
    std::string world = otherWorldText();
    for (int line = 0; line < 350; ++line) {
        world += '#';
        for (int i = 0; i < 90; ++i) world += static_cast<char>('a' + random() % 26);
        world += '\n';
    }
    const fs::path worldPath = dir / "wordy.world";
    std::ofstream(worldPath, std::ios::binary) << world;
    const fs::path shortFlight = dir / "short.txt";
    std::ofstream(shortFlight) << "10 75 75 -\n";
    ASSERT_EQ(run({shortFlight.string(), "--link", "http://example.org/", "--world", worldPath.string()}), 0)
        << errorText;
    EXPECT_EQ(run({fits, "--link", "http://example.org/", "--world", worldPath.string()}), 2);
    EXPECT_EQ(errorText, "tarnwick-replay: " + fits +
                             ": the flight and its world are too long for a link (over 32768 bytes); share the "
                             "files instead\n");
    EXPECT_TRUE(output.empty());
}

}  // namespace
}  // namespace tarnwick::replay

namespace tarnwick::replay {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// A script of a million distinct lines read under ever larger limits on
// the address space: at every limit where the tool starts at all, it
// either reads the script (and refuses the frame past its end, flying
// nothing) or says it ran out of memory and exits 3. It never aborts.
TEST_F(ReplayRunTest, RunningOutOfMemoryIsAMessageAndStatusThreeAtAnyLimit) {
    if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
    const fs::path script = dir / "many.txt";
    {
        std::ofstream out(script);
        for (int line = 0; line < 1'000'000; ++line) out << (line % 2 ? "1 75 75 -\n" : "1 76 75 -\n");
    }
    const std::string tool = TARNWICK_REPLAY_PATH;
    const std::string args = " " + script.string() + " --dump 2000000 --out " + (dir / "frames").string();
    int outOfMemory = 0;
    bool readWhole = false;
    for (int limit = 4000; limit <= 400'000 && !readWhole; limit += 2000) {
        SCOPED_TRACE(limit);
        std::string err;
        // Below what the tool needs to start, the loader refuses it.
        if (runShell("ulimit -v " + std::to_string(limit) + "; exec " + tool + " --version >/dev/null", dir / "err.txt",
                     err) != 0) {
            continue;
        }
        const int status =
            runShell("ulimit -v " + std::to_string(limit) + "; exec " + tool + args, dir / "err.txt", err);
        if (status == 2) {
            readWhole = true;
            EXPECT_NE(err.find("is past the script"), std::string::npos) << err;
        } else {
            ++outOfMemory;
            EXPECT_EQ(status, 3) << err;
            EXPECT_EQ(err, "tarnwick-replay: out of memory while reading the script\n");
        }
    }
    EXPECT_TRUE(readWhole);
    EXPECT_GT(outOfMemory, 0);
}

}  // namespace
}  // namespace tarnwick::replay
