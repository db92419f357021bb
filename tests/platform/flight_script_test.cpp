/*
 * Feeds parseScript short texts whose lines give a frame count, two axis values and the buttons as
 * -, A, C or AC. It checks either the parsed lines or an error that begins with file and line.
 * FrameCursor then hands out the input frame by frame, repeating each line for its count.
 */
#include "platform/flight_script.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(parsed.script.lines.size(), 4u);
    // The counts add up, 3 + 2 + 1 + 4, and comments and blank lines add nothing.
    EXPECT_EQ(parsed.script.frameCount, 10);
    const ScriptLine& second = parsed.script.lines[1];
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(second.input.axis0, 0);
    EXPECT_EQ(second.input.axis1, 255);
    EXPECT_TRUE(second.input.buttonA);
    EXPECT_FALSE(second.input.buttonC);
    EXPECT_TRUE(parsed.script.lines[3].input.buttonA && parsed.script.lines[3].input.buttonC);
}

TEST(FlightScript, RefusesMalformedLinesNamingFileAndLine) {
    struct Case { const char* text; const char* where; };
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
        {"", "s.txt:0: "},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = parseScript(c.text, "s.txt");
        ASSERT_FALSE(parsed.ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the error has
        // to open with the place.
        EXPECT_EQ(parsed.error.rfind(c.where, 0), 0u) << c.text << " -> " << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(FlightScript, UnreadableFileIsRefused) {
    EXPECT_FALSE(parseScriptFile("/nonexistent/flight.txt").ok());
    // A directory, which some systems let a stream open and refuse only when it is read.
    EXPECT_FALSE(parseScriptFile("/").ok());
}

TEST(FlightScript, CursorWalksFramesInOrder) {
    const ParseResult parsed = parseScript("2 10 20 -\n1 30 40 A\n", "s");
    ASSERT_TRUE(parsed.ok());
    FrameCursor cursor(parsed.script);
    EXPECT_EQ(cursor.next().axis0, 10);
    EXPECT_EQ(cursor.next().axis0, 10);
    // The first line covered two frames, so the third call moves on to the second line.
    const FrameInput third = cursor.next();
    EXPECT_EQ(third.axis1, 40);
    EXPECT_TRUE(third.buttonA);
    EXPECT_EQ(cursor.framesDone(), 3);
}

}  // namespace
}  // namespace tarnwick
