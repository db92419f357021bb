/*
 * Holds two pages of attributes in memory and prints text on the drawing page at a cursor counted
 * from 1. Each character becomes an opaque 8x8 cell, and the end of a line moves the cursor down
 * or scrolls the text window. Both pages share one cursor, so switching pages does not move it.
 * Arguments are tested before anything changes, so a refused call leaves the state as it was.
 */
#include "display/raster_display.h"

#include <algorithm>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/font_8x8.h"
#include "display/page_output.h"

namespace tarnwick {

namespace {

bool pageExists(int number) { return number >= 0 && number < pageCount; }

}  // namespace

// The output is not told, so the cleared page reaches it only with the next setPages or refresh.
void RasterDisplay::setMode() {
    for (Page& page : pages_) page.fill(backgroundAttribute);
    for (int a = 0; a < attributeCount; ++a) palette_[a] = static_cast<uint8_t>(a);
    drawPage_ = 0;
    shownPage_ = 0;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void RasterDisplay::setPages(int drawPage, int shownPage) {
    if (!pageExists(drawPage) || !pageExists(shownPage)) illegalFunctionCall();
    drawPage_ = drawPage;
    shownPage_ = shownPage;
    // Called last, because the output reads the newly chosen page from this display.
    if (output_) output_->pageShown(*this);
}

void RasterDisplay::setPalette(int attribute, int32_t colour) {
    if (attribute < 0 || attribute >= attributeCount) illegalFunctionCall();
    if (colour < -1 || colour >= attributeCount) illegalFunctionCall();
    // A colour of -1 keeps the attribute's present colour.
    if (colour != -1) palette_[attribute] = static_cast<uint8_t>(colour);
}

void RasterDisplay::refresh() {
    if (output_) output_->refresh(*this);
}

const Page& RasterDisplay::page(int number) const {
    if (!pageExists(number)) illegalFunctionCall();
    return pages_[number];
}

void RasterDisplay::printLine(std::string_view text) {
    for (char c : text) putCharacter(c);
    newLine();
}

void RasterDisplay::printLine(int16_t number) {
    // Sign or space, the digits, one trailing space: " 1 ", "-12 ".
    char buffer[8];
    int length = 0;
    // Widened to 32 bits so that -32768 can be negated; its text, "-32768 ", takes seven of the
    // eight places.
    int32_t magnitude = number;
    buffer[length++] = magnitude < 0 ? '-' : ' ';
    if (magnitude < 0) magnitude = -magnitude;
    char digits[6];
    int digitCount = 0;
    // The lowest digit comes first, so 120 is stored as 0, 2, 1 and copied out backwards; testing
    // at the end gives 0 its one digit.
    do {
        digits[digitCount++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (digitCount > 0) buffer[length++] = digits[--digitCount];
    buffer[length++] = ' ';
    printLine(std::string_view(buffer, length));
}

void RasterDisplay::clearPage() {
    drawing().fill(backgroundAttribute);
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void RasterDisplay::putCharacter(char c) {
    // The system never prints past column 40; a longer text wraps to the
    // next row rather than writing outside the grid.
    if (cursorColumn_ > textColumns) newLine();
    const Glyph& glyph = glyphFor(c);
    Page& page = drawing();
    const int left = (cursorColumn_ - 1) * cellSize;
    const int top = (cursorRow_ - 1) * cellSize;
    for (int row = 0; row < cellSize; ++row) {
        uint8_t* pixel = &page[pixelIndex(left, top + row)];
        for (int column = 0; column < cellSize; ++column) {
            const bool set = (glyph[row] & (0x80 >> column)) != 0;
            pixel[column] = set ? foregroundAttribute : backgroundAttribute;
        }
    }
    // After column 40 the cursor waits at 41 and wraps only for a further character, so a printed
    // line of exactly 40 takes one row, not two.
    ++cursorColumn_;
}

void RasterDisplay::newLine() {
    cursorColumn_ = 1;
    // On row 24 the cursor stays and the page moves instead, so printing never enters row 25.
    if (cursorRow_ == textWindowRows) {
        scrollTextWindow();
    } else if (cursorRow_ < textRows) {
        ++cursorRow_;
    }
}

void RasterDisplay::scrollTextWindow() {
    // Pixel rows 8 to 191 move up a text row with whatever is drawn there;
    // the freed text row is cleared and row 25 is left alone.
    Page& page = drawing();
    constexpr int windowBottom = textWindowRows * cellSize;  // 192
    // The ranges overlap, hence memmove: 184 rows move from row 8 to row 0.
    std::memmove(&page[0], &page[pixelIndex(0, cellSize)], static_cast<size_t>(windowBottom - cellSize) * pageWidth);
    std::fill(&page[pixelIndex(0, windowBottom - cellSize)], &page[pixelIndex(0, windowBottom)], backgroundAttribute);
}

}  // namespace tarnwick
