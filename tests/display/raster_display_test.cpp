/*
 * Exercises a display with two pages, a palette and a text cursor, mostly by printing or marking
 * pixels and then reading the pages back. A recording output stands behind the display so that
 * page changes can be counted. Where the look of printed text matters, a second display prints the
 * expected text and the two pages are compared, so no test depends on the shapes of the glyphs.
 */
#include "display/raster_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/illegal_function_call.h"
#include "support/fake_backend.h"

namespace tarnwick {
namespace {

class RasterDisplayTest : public ::testing::Test {
protected:
    // Each test starts from the state that setMode leaves: blank pages, page 0 drawn and shown,
    // cursor at row 1, column 1.
    void SetUp() override { display->setMode(); }

    // The text-row band of pixel rows [top, top + 8) holds any attribute 15.
    bool rowHasInk(int page, int textRow) const {
        const Page& p = display->page(page);
        // Text rows count from 1 and pixel rows from 0, so text row 3 covers pixel rows 16 to 23.
        const int top = (textRow - 1) * cellSize;
        return std::any_of(p.begin() + pixelIndex(0, top), p.begin() + pixelIndex(0, top + cellSize),
                           [](uint8_t a) { return a == foregroundAttribute; });
    }

    testing::RecordingOutput output;
    // The display is given the address of output, so output is declared first: members are
    // destroyed in reverse order, and the display goes before it.
    std::unique_ptr<RasterDisplay> display = std::make_unique<RasterDisplay>(&output);
};

TEST_F(RasterDisplayTest, SetModeGivesBlankPagesIdentityPaletteAndHomeCursor) {
    // A pixel and a palette entry are changed first, so that the second setMode has something to
    // undo.
    display->drawing()[123] = 9;
    display->setPalette(3, 7);
    display->setMode();
    for (int p = 0; p < pageCount; ++p) {
        const Page& page = display->page(p);
        EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t a) { return a == 0; }));
    }
    for (int a = 0; a < attributeCount; ++a) EXPECT_EQ(display->palette()[a], a);
    EXPECT_EQ(display->drawPage(), 0);
    EXPECT_EQ(display->shownPage(), 0);
    EXPECT_EQ(display->cursorRow(), 1);
    EXPECT_EQ(display->cursorColumn(), 1);
}

TEST_F(RasterDisplayTest, SetPagesChoosesPagesAndShowsWithoutTouchingPixels) {
    display->drawing()[0] = 5;
    // The first argument is the page to draw on and the second the page to show. The 5 drawn on
    // page 0 is therefore still on show, while drawing() now gives the blank page 1.
    display->setPages(1, 0);
    EXPECT_EQ(display->drawPage(), 1);
    EXPECT_EQ(display->shownPage(), 0);
    EXPECT_EQ(display->shown()[0], 5);
    EXPECT_EQ(display->drawing()[0], 0);
    ASSERT_EQ(output.swaps.size(), 1u);
    EXPECT_EQ(output.swaps[0], std::make_pair(1, 0));
}

TEST_F(RasterDisplayTest, PaletteChangeRecoloursEveryPageAndMinusOneKeepsEntry) {
    display->printLine("TEXT");
    display->setPalette(15, 0);
    EXPECT_EQ(display->palette()[15], 0);
    // As a colour, -1 leaves the entry at the 0 set just before instead of storing a new value.
    display->setPalette(15, -1);
    EXPECT_EQ(display->palette()[15], 0);
    // Pixels keep their attribute; only the look changes.
    EXPECT_TRUE(rowHasInk(0, 1));
}

TEST_F(RasterDisplayTest, ClearPageClearsOnlyTheDrawingPageAndHomesCursor) {
    display->printLine("ON PAGE ZERO");
    display->setPages(1, 0);
    display->drawing().fill(4);
    // Printing moves the cursor to row 2, so the homing checked below is the work of clearPage.
    display->printLine("x");
    display->clearPage();
    EXPECT_TRUE(std::all_of(display->drawing().begin(), display->drawing().end(), [](uint8_t a) { return a == 0; }));
    EXPECT_TRUE(rowHasInk(0, 1));
    EXPECT_EQ(display->cursorRow(), 1);
    EXPECT_EQ(display->cursorColumn(), 1);
}

TEST_F(RasterDisplayTest, PrintedTextFillsTheWholeCellInForegroundAndBackground) {
    // A page of 6 tells a background pixel that the text wrote as 0 from one it never touched.
    display->drawing().fill(6);
    display->printLine("H");
    const Page& page = display->drawing();
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            const uint8_t a = page[pixelIndex(x, y)];
            EXPECT_TRUE(a == 0 || a == 15) << x << "," << y;
        }
    }
    EXPECT_EQ(page[pixelIndex(8, 0)], 6);  // the next cell is untouched
    EXPECT_EQ(display->cursorRow(), 2);
    EXPECT_EQ(display->cursorColumn(), 1);
}

TEST_F(RasterDisplayTest, IntegersPrintAsSignDigitsAndTrailingSpace) {
    struct Case {
        int16_t number;
        const char* text;
    };
    // A number that is not negative gets a space in place of the sign, so 1 takes three cells,
    // like -12 without its trailing space.
    constexpr Case cases[] = {{0, " 0 "}, {1, " 1 "}, {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
    for (const Case& c : cases) {
        RasterDisplay expected;
        expected.setMode();
        expected.printLine(c.text);
        // The mode is set again for each number, so that it prints at the home position of a blank
        // page like the expected text.
        display->setMode();
        display->printLine(c.number);
        EXPECT_EQ(display->drawing(), expected.drawing()) << c.number;
    }
}

TEST_F(RasterDisplayTest, TextPastColumn40WrapsOntoTheNextRow) {
    // 41 characters: the 41st goes to column 1 of row 2, and the line then
    // ends there, so the next line starts on row 3.
    const std::string text = std::string(40, 'X') + "Y";
    display->printLine(text);
    EXPECT_EQ(display->cursorRow(), 3);
    EXPECT_EQ(display->cursorColumn(), 1);

    auto expected = std::make_unique<RasterDisplay>();
    expected->setMode();
    expected->printLine(std::string(40, 'X'));
    expected->printLine("Y");
    EXPECT_EQ(display->drawing(), expected->drawing());

    // Exactly 40 fills the row and does not wrap: the line ends on row 4.
    display->printLine(std::string(40, 'Z'));
    // The Z line began on row 3. A wrap after its 40th character would have left the cursor on row
    // 5.
    EXPECT_EQ(display->cursorRow(), 4);
    EXPECT_TRUE(rowHasInk(0, 3));
    EXPECT_FALSE(rowHasInk(0, 4));
}

TEST_F(RasterDisplayTest, EmptyTextOnlyMovesTheCursor) {
    display->printLine("");
    EXPECT_EQ(display->cursorRow(), 2);
    EXPECT_TRUE(std::all_of(display->drawing().begin(), display->drawing().end(), [](uint8_t a) { return a == 0; }));
}

TEST_F(RasterDisplayTest, NewLineFromRow24ScrollsRows8To191AndLeavesRow25) {
    Page& page = display->drawing();
    // Mark pixel rows: each row y holds attribute y % 16 in column 0, and a
    // graphics dot at the bottom row 199 that must not move.
    for (int y = 0; y < pageHeight; ++y) page[pixelIndex(0, y)] = static_cast<uint8_t>(y % 16);
    page[pixelIndex(5, 199)] = 9;
    // From row 1, 23 empty lines bring the cursor to row 24 without scrolling; the next one has to
    // scroll.
    for (int i = 0; i < 23; ++i) display->printLine("");
    ASSERT_EQ(display->cursorRow(), 24);
    display->printLine("");
    EXPECT_EQ(display->cursorRow(), 24);
    EXPECT_EQ(display->cursorColumn(), 1);
    // Each row takes what stood 8 rows lower: row 0 now holds 8, and row 183 holds the 15 that was
    // in row 191.
    for (int y = 0; y < 184; ++y) EXPECT_EQ(page[pixelIndex(0, y)], (y + 8) % 16) << y;
    // The 8 rows freed at the bottom of the scrolled area, text row 24, come in blank.
    for (int y = 184; y < 192; ++y) EXPECT_EQ(page[pixelIndex(0, y)], 0) << y;
    for (int y = 192; y < 200; ++y) EXPECT_EQ(page[pixelIndex(0, y)], y % 16) << y;
    EXPECT_EQ(page[pixelIndex(5, 199)], 9);
}

TEST_F(RasterDisplayTest, AfterTwentyFourLinesTheFirstHasScrolledOut) {
    display->printLine("FIRST");
    // FIRST leaves the cursor on row 2, 22 empty lines take it to row 24, and the 23rd scrolls row
    // 1 off the page. With one line fewer, as below, the text is still there.
    for (int i = 0; i < 23; ++i) display->printLine("");
    EXPECT_TRUE(std::none_of(display->drawing().begin(), display->drawing().end(), [](uint8_t a) { return a == 15; }));
    display->setMode();
    display->printLine("FIRST");
    for (int i = 0; i < 22; ++i) display->printLine("");
    EXPECT_TRUE(rowHasInk(0, 1));
}

TEST_F(RasterDisplayTest, OutOfRangeArgumentsAreIllegalFunctionCalls) {
    EXPECT_THROW(display->setPages(2, 0), IllegalFunctionCall);
    EXPECT_THROW(display->setPages(0, -1), IllegalFunctionCall);
    EXPECT_THROW(display->page(2), IllegalFunctionCall);
    EXPECT_THROW(display->setPalette(16, 0), IllegalFunctionCall);
    EXPECT_THROW(display->setPalette(-1, 0), IllegalFunctionCall);
    // A colour may go down to -1, which keeps the entry, so -2 is the first value refused below
    // the range. The entry number has no such exception.
    EXPECT_THROW(display->setPalette(0, 16), IllegalFunctionCall);
    EXPECT_THROW(display->setPalette(0, -2), IllegalFunctionCall);
    try {
        display->setPalette(0, 99);
    } catch (const IllegalFunctionCall& error) {
        EXPECT_STREQ(error.what(), "Illegal function call");
    }
}

}  // namespace
}  // namespace tarnwick
