/*
 * Checks the wording of the title lines and the wait for a key. The first test looks at the
 * strings alone; the others run showTitleScreen on a Program in its display mode, with scheduled
 * key batches in place of a keyboard, and use the number of polls to tell when the wait ended.
 */
#include "app/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/program.h"
#include "support/fake_backend.h"

namespace tarnwick {
namespace {

bool textRowHasInk(const Page& page, int row) {
    const int top = (row - 1) * cellSize;
    return std::any_of(page.begin() + pixelIndex(0, top), page.begin() + pixelIndex(0, top + cellSize),
                       [](uint8_t a) { return a == foregroundAttribute; });
}

TEST(TitleScreen, LinesAreExactAndFitOnOneTextRow) {
    EXPECT_EQ(titleLines[0], "Tarnwick by Marrowby");
    EXPECT_EQ(titleLines[6], "Any comments or suggestions appreciated");
    EXPECT_EQ(titleLines[10], "Flight controls");
    EXPECT_EQ(titleLines[17], "button C       -    decrease altitude");
    EXPECT_EQ(titleLines[19], "SPACE to end program");
    EXPECT_EQ(titleLines[21], "Press any key to start");
    for (std::string_view line : titleLines) EXPECT_LE(line.size(), 39u) << line;
    // The control lines put their dash in column 16 and the text in column 21.
    for (int line = 13; line <= 18; ++line) {
        // Columns count from 1 and indices from 0, so column 16 is index 15. The blank at index 19
        // before a non-blank at 20 pins the text's start to column 21.
        EXPECT_EQ(titleLines[line - 1][15], '-') << line;
        EXPECT_NE(titleLines[line - 1][20], ' ') << line;
        EXPECT_EQ(titleLines[line - 1][19], ' ') << line;
    }
}

TEST(TitleScreen, PrintsTwentyTwoLinesThenWaitsForAnyKeyPollingWithoutEnd) {
    testing::RecordingOutput output;
    // Five hundred polls find nothing, then SPACE: it only starts the flight.
    std::deque<std::vector<KeyText>> batches(500);
    // 'z' arrives in the same poll as SPACE, so finding one key still queued shows that the wait
    // took no more than it needed.
    batches.push_back({testing::key(' '), testing::key('z')});
    testing::ScheduledKeys keys(batches);
    auto program = std::make_unique<Program>(Backend{&output, &keys, nullptr, nullptr});
    program->display.setMode();
    showTitleScreen(program->display, program->keyboard);

    EXPECT_EQ(keys.pumps, 501);
    EXPECT_EQ(output.refreshes, 501);                // the page being drawn is the page on view
    EXPECT_EQ(program->keyboard.queue().size(), 1);  // only the first key was taken
    EXPECT_EQ(program->display.cursorRow(), 23);
    EXPECT_EQ(program->display.cursorColumn(), 1);
    const Page& page = program->display.drawing();
    // Checked both ways: an empty title line must leave its row without ink, so text printed a row
    // too high or low would show up.
    for (int row = 1; row <= 22; ++row) {
        EXPECT_EQ(textRowHasInk(page, row), !titleLines[row - 1].empty()) << row;
    }
}

TEST(TitleScreen, ATwoCharacterKeyStartsTheFlightToo) {
    // The key is in the first batch, so a single poll must end the wait.
    testing::ScheduledKeys keys({{KeyText::scanCode(59)}});
    auto program = std::make_unique<Program>(Backend{nullptr, &keys, nullptr, nullptr});
    program->display.setMode();
    showTitleScreen(program->display, program->keyboard);
    EXPECT_EQ(keys.pumps, 1);
}

}  // namespace
}  // namespace tarnwick
