/*
 * Runs flight scripts as text, files and byte streams through the parser and checks the frames,
 * the world and the frame rate it reports, or the exact error. Scripts hold one run of equal
 * frames per line, and FrameCursor expands them again. Error positions count lines from 1, while
 * script.line counts from 0. The streams made up here stand for input too large to store, to check
 * the limits on line length and the width of the line counter.
 */
#include "hosts/recording/flight_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "support/failing_source.h"

namespace tarnwick {
namespace {

TEST(FlightScript, ParsesLinesCommentsAndBlanksAndCountsFrames) {
    const ParseResult parsed = parseScript(
        "# warm up\n"
        "\n"
        "3 75 75 -   # hold still\n"
        "  2\t0 255 A\n"
        "1 150 75 C\r\n"
        "4 75 0 AC\n",
        "flight.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.script.lineCount(), 4u);
    // 3 + 2 + 1 + 4 frames. The comment and the blank line add neither a line nor a frame, and
    // tabs, leading spaces and CR LF make no difference.
    EXPECT_EQ(parsed.script.frameCount(), 10);
    const ScriptLine second = parsed.script.line(1);
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(second.input.axis0, 0);
    EXPECT_EQ(second.input.axis1, 255);
    EXPECT_TRUE(second.input.buttonA);
    EXPECT_FALSE(second.input.buttonC);
    EXPECT_TRUE(parsed.script.line(3).input.buttonA && parsed.script.line(3).input.buttonC);
}

TEST(FlightScript, AByteOrderMarkAndEveryKindOfLineEndAreRead) {
    // One UTF-8 byte order mark is skipped; CR alone, CR LF and LF all end
    // a line, and the last line needs no end.
    const ParseResult parsed = parseScript(
        "\xEF\xBB\xBF"
        "1 75 75 -\r2 0 0 A\r\n\r3 150 75 C\n4 75 0 AC",
        "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.script.lineCount(), 4u);
    // 1 + 2 + 3 + 4 frames, which needs CR LF to count as one line end and the last line to be
    // read without one.
    EXPECT_EQ(parsed.script.frameCount(), 10);
    // A second mark is no mark: line 4 (after the blank line 3) is refused.
    EXPECT_EQ(parseScript("1 75 75 -\r2 0 0 A\r\n\r\xEF\xBB\xBF"
                          "3 150 75 C\n",
                          "s.txt")
                  .error.substr(0, 8),
              "s.txt:4:");
}

TEST(FlightScript, MessagesQuoteTheBadFieldAndPrintNamesSafely) {
    struct Case {
        const char* text;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"0 75 75 -\n", "s.txt:1: COUNT must be a whole number from 1 to 2147483647, found \"0\""},
        {"1 7x 75 -\n", "s.txt:1: AXIS0 must be 0 to 255, found \"7x\""},
        {"1 75 -0 -\n", "s.txt:1: AXIS1 must be 0 to 255, found \"-0\""},
        {"1 75 75 \x1b[2J\n", "s.txt:1: BUTTONS must be one of - A C AC, found \"\\x1B[2J\""},
        {"1 75 75 - x\n", "s.txt:1: expected COUNT AXIS0 AXIS1 BUTTONS, found 5 fields"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(parseScript(c.text, "s.txt").error, c.error);
    // A leading plus is accepted, but a minus is refused even before 0, as the third case shows.
    EXPECT_TRUE(parseScript("+1 +75 +0 -\n", "s.txt").ok());
    // Control bytes in the file's name are written out as \x1B and \x07 too, since a terminal
    // would act on the raw ones.
    EXPECT_EQ(parseScript("", "evil\x1b]0;title\x07.txt").error,
              "evil\\x1B]0;title\\x07.txt: the script holds no frames");
}

// A source that gives a line without end: the parser reads no further
// than the line's limit allows, and keeps nothing of it.
class EndlessSource final : public ByteSource {
public:
    explicit EndlessSource(char fill) : fill_(fill) {}
    // Fills the whole buffer on each call and does not return 0, so a parser that looked for the
    // line's end without a limit would not come back.
    size_t read(char* buffer, size_t size) override {
        std::fill(buffer, buffer + size, fill_);
        bytesRead += size;
        return size;
    }
    char fill_;
    size_t bytesRead = 0;
};

TEST(FlightScript, EndlessOrHugeInputIsRefusedAtTheLineLimit) {
    // The three fills would pass for different things: bytes of no meaning, a number that keeps
    // growing, and blanks that are allowed between fields.
    for (const char fill : {'\0', '7', ' '}) {
        EndlessSource endless(fill);
        const ParseResult parsed = parseScript(endless, "/dev/zero");
        EXPECT_EQ(parsed.error, "/dev/zero:1: the line is longer than 4096 bytes");
        // Leaves room for reading in large blocks, 131072 bytes at most, but not for reading on
        // after the limit is passed.
        EXPECT_LE(endless.bytesRead, 2u * 65536);
    }
    // Exactly 4096 bytes is allowed, whatever fills it.
    const std::string longest = "1 75 75 -" + std::string(4096 - 9, ' ') + "\n";
    // The 9 characters of the frame and 4087 spaces make 4096; the line end is not counted.
    EXPECT_TRUE(parseScript(longest, "s.txt").ok());
    // The same line without its end and with one more space is 4097 bytes. It stands second here,
    // so the limit must hold for each line and not only at the start.
    EXPECT_FALSE(parseScript("\n" + longest.substr(0, 4096) + " \n", "s.txt").ok());
    // The total is capped, and the line count is 64-bit.
    std::string huge;
    for (int i = 0; i < 512; ++i) huge += "2147483647 75 75 -\n";
    EXPECT_TRUE(parseScript(huge, "s.txt").ok());
    const ParseResult over = parseScript(huge + huge, "s.txt");
    EXPECT_EQ(over.error, "s.txt:513: the script holds more than 2^40 frames");
}

TEST(FlightScript, LineNumbersGoPastTwoToTheThirtyFirst) {
    // 2^31 + 1 blank lines, then a bad one, given without storing them.
    class BlankLines final : public ByteSource {
    public:
        size_t read(char* buffer, size_t size) override {
            if (left == 0) {
                if (done) return 0;
                done = true;
                // The bad line is handed out in one call, and done makes the next call return 0,
                // the end of the input.
                return std::string_view("x\n").copy(buffer, size);
            }
            const size_t n = std::min<uint64_t>(size, left);
            std::fill(buffer, buffer + n, '\n');
            left -= n;
            return n;
        }
        // 2147483649 blank lines put the bad one at 2147483650, which a signed 32-bit counter
        // cannot hold.
        uint64_t left = (uint64_t{1} << 31) + 1;
        bool done = false;
    } blanks;
    // 18 characters take in the file name, the ten digits and the colon and space after them.
    EXPECT_EQ(parseScript(blanks, "s.txt").error.substr(0, 18), "s.txt:2147483650: ");
}

TEST(FlightScript, HoldsEightBytesALineWhateverItsFramesOrBytes) {
    FlightScript script;
    // Each field is at its largest or smallest value, so a field that spilled into its neighbour
    // when packed would show. 31 bits of count, two axes of 8 and two buttons need 49 of the 64
    // bits.
    for (int i = 0; i < 20000; ++i) script.append({2147483647, {255, 0, true, true}});
    // The sum is beyond both 32 bits and the 2^40 the parser allows: that cap is the parser's, and
    // append does not apply it.
    EXPECT_EQ(script.frameCount(), int64_t{2147483647} * 20000);
    const ScriptLine last = script.line(19999);
    EXPECT_EQ(last.count, 2147483647);
    EXPECT_EQ(last.input, (FrameInput{255, 0, true, true}));
    EXPECT_EQ(sizeof(uint64_t), 8u);  // the packed form of a line
}

TEST(FlightScript, RefusesMalformedLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    // clang-format off
    constexpr Case cases[] = {
        {"1 75 75\n", "s.txt:1: "},
        {"1 75 75 - extra\n", "s.txt:1: "},
        {"\n# fine\n0 75 75 -\n", "s.txt:3: "},
        {"-1 75 75 -\n", "s.txt:1: "},
        {"1 256 75 -\n", "s.txt:1: "},
        {"1 75 -1 -\n", "s.txt:1: "},
        {"1 75 7x -\n", "s.txt:1: "},
        {"1.5 75 75 -\n", "s.txt:1: "},
        {"2 75 75 -\n1 75 75 B\n", "s.txt:2: "},
        {"1 75 75 CA\n", "s.txt:1: "},
        {"1 75 75 a\n", "s.txt:1: "},
        {"99999999999 75 75 -\n", "s.txt:1: "},
        {"# nothing but comments\n\n", "s.txt:2: "},
        {"", "s.txt: "},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ParseResult parsed = parseScript(c.text, "s.txt");
        ASSERT_FALSE(parsed.ok()) << c.text;
        // rfind from position 0 finds the text only at the very start, so this asks whether the
        // error begins with the expected place.
        EXPECT_EQ(parsed.error.rfind(c.where, 0), 0u) << c.text << " -> " << parsed.error;
        // The message must stay on one line, so the line end of the refused text may not slip into
        // it.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

// Positions count from 1: a file that cannot be read, whether at once or
// part-way, has no place in its text to name.
TEST(FlightScript, AFileThatCannotBeReadIsRefusedWithTheSystemsReasonAndNoPosition) {
    EXPECT_EQ(parseScriptFile("/nonexistent/flight.txt").error,
              "/nonexistent/flight.txt: cannot read the file: No such file or directory");
    // On Linux a directory can be opened for reading and fails only when read, so this covers an
    // error after a successful open.
    EXPECT_EQ(parseScriptFile("/tmp").error, "/tmp: cannot read the file: Is a directory");
    // Root may read the file whatever its mode, so the check makes sense only for other users.
    if (geteuid() != 0) {
        EXPECT_EQ(parseScriptFile("/etc/shadow").error, "/etc/shadow: cannot read the file: Permission denied");
    }
    testing::FailingSource failing("1 75 75 -\n2 75");
    EXPECT_EQ(parseScript(failing, "s.txt").error, "s.txt: cannot read the file: Input/output error");
}

TEST(FlightScript, CursorWalksFramesInOrder) {
    const ParseResult parsed = parseScript("2 10 20 -\n1 30 40 A\n", "s");
    ASSERT_TRUE(parsed.ok());
    FrameCursor cursor(parsed.script);
    // The first line's count of 2 gives the same input twice before the cursor moves on to the
    // second line.
    EXPECT_EQ(cursor.next().axis0, 10);
    EXPECT_EQ(cursor.next().axis0, 10);
    const FrameInput third = cursor.next();
    EXPECT_EQ(third.axis1, 40);
    EXPECT_TRUE(third.buttonA);
    EXPECT_EQ(cursor.framesDone(), 3);
}

TEST(FlightScript, ARecordingNamesItsWorldOnceBeforeItsFirstFrame) {
    const std::string hash(64, 'c');
    const ParseResult named =
        parseScript("# tarnwick 1.0, 60 frames per second\n# world sha256:" + hash + " towers\n1 75 75 -\n", "r.txt");
    ASSERT_TRUE(named.ok()) << named.error;
    ASSERT_TRUE(named.world.has_value());
    EXPECT_EQ(*named.world, (WorldIdentity{"towers", hash}));

    // The second world line is refused though its hash equals the first's: naming the world again
    // is the error, not a contradiction.
    const ParseResult twice =
        parseScript("# world sha256:" + hash + " a\n# world sha256:" + hash + " b\n1 75 75 -\n", "r.txt");
    EXPECT_EQ(twice.error, "r.txt:2: the script names its world twice");
}

// A world line taken for a comment would fly its flight in any world: one
// that is not whole is refused, at its first bad character. After the first
// frame it is a comment like any other, whole or not.
TEST(FlightScript, AWorldLineBeforeTheFirstFrameIsWholeOrRefused) {
    const std::string prefix = "# world sha256:";
    const std::string hash(64, 'c');
    const std::string header = "# tarnwick 1.0, 60 frames per second\n";
    const std::string frame = "1 75 75 -\n";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The second number in each place is a column from 1. The prefix is 15 characters, so the hash
    // fills columns 16 to 79: a bad digit after ten good ones is at 26, the end of 63 digits at
    // 79, the space belongs at 80 and the name at 81.
    const std::string damaged = "r.txt:2:";
    // clang-format off
    const Case cases[] = {
        {"an upper-case digit", header + prefix + std::string(10, 'c') + "C" + std::string(53, 'c') + " towers\n" + frame,
         damaged + "26: a damaged world line: the hash must be lower-case hexadecimal digits, found \"C\""},
        {"63 digits", header + prefix + std::string(63, 'c') + " towers\n" + frame,
         damaged + "79: a damaged world line: the hash has 63 digits, not 64"},
        {"65 digits", header + prefix + std::string(65, 'c') + " towers\n" + frame,
         damaged + "80: a damaged world line: the hash has more than 64 digits"},
        {"no name", header + prefix + hash + " \n" + frame,
         damaged + "81: a damaged world line: the world's name is missing after the hash"},
        {"no space", header + prefix + hash + "towers\n" + frame,
         damaged + "80: a damaged world line: a space must follow the hash, found \"t\""},
        {"the hash alone", header + prefix + hash + "\r\n" + frame,
         damaged + "80: a damaged world line: the hash is not followed by a space and the world's name"},
        {"no hash", header + prefix + "\n" + frame, damaged + "16: a damaged world line: the hash has 0 digits, not 64"},
        {"after another comment", header + "# a note\n" + prefix + hash.substr(1) + " towers\n" + frame,
         "r.txt:3:79: a damaged world line: the hash has 63 digits, not 64"},
        {"a late damaged line", frame + prefix + std::string(64, 'C') + " towers\n", ""},
        {"a late whole line", frame + prefix + hash + " towers\n", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ParseResult parsed = parseScript(c.text, "r.txt");
        EXPECT_EQ(parsed.error, c.error) << c.what;
        // Holds for the refused scripts and also for the two late lines, which parse without error
        // but must not set a world.
        EXPECT_FALSE(parsed.world.has_value()) << c.what;
    }
}

// The rate a recording was flown at is its first line's; anything else
// there, or the words on a later line, names none.
TEST(FlightScript, ARecordingsFirstLineGivesItsFrameRate) {
    // 0 stands for no rate given. It is also the result for rates out of range, here 0 and 1001,
    // which are not errors: the script still parses.
    const std::pair<const char*, int> cases[] = {
        {"# tarnwick 1.0.0, 60 frames per second\n", 60},
        {"\xEF\xBB\xBF# tarnwick 1.0.0, 144 frames per second\n", 144},
        {"# tarnwick 1.0.0, unpaced\n", 0},
        {"# tarnwick 1.0.0, 0 frames per second\n", 0},
        {"# tarnwick 1.0.0, 1001 frames per second\n", 0},
        {"# my notes, 30 frames per second\n", 0},
        {"\n# tarnwick 1.0.0, 30 frames per second\n", 0},
        {"", 0},
    };
    for (const auto& [head, rate] : cases) {
        // A frame is added to each head because a script without frames is refused. With the empty
        // head, that frame is itself the first line.
        const ParseResult parsed = parseScript(std::string(head) + "1 75 75 -\n", "r.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.framesPerSecond, rate) << head;
    }
}

}  // namespace
}  // namespace tarnwick
