/*
 * Converts between rows of characters and rectangles of page pixels, using a PictureKey to
 * translate in both directions. drawPicture and readPicture share one bounds check and both work
 * on the display's drawing page, so what one writes the other can read back without a page swap.
 * Bad rectangles, uneven rows and unknown characters throw std::invalid_argument.
 */
#include "support/picture.h"

#include <stdexcept>

#include "display/raster_display.h"

namespace tarnwick {

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << '\n';
    for (const std::string& row : picture.rows) *out << "    \"" << row << "\"\n";
}

PictureKey::PictureKey(std::initializer_list<std::pair<char, uint8_t>> symbols) {
    // -1 marks a character without an attribute, as 0 is a real one.
    attributes_.fill(-1);
    symbols_.fill('?');
    for (const auto& [symbol, attribute] : symbols) {
        if (attribute >= attributeCount) throw std::invalid_argument("attribute out of range");
        // The cast keeps a negative char from becoming a negative index.
        attributes_[static_cast<uint8_t>(symbol)] = attribute;
        // With {'.', 0} and then {' ', 0}, both characters draw attribute 0, but it reads back as
        // '.'.
        if (symbols_[attribute] == '?') symbols_[attribute] = symbol;
    }
}

uint8_t PictureKey::attributeOf(char symbol) const {
    const int16_t attribute = attributes_[static_cast<uint8_t>(symbol)];
    if (attribute < 0) throw std::invalid_argument(std::string("no attribute for '") + symbol + "'");
    return static_cast<uint8_t>(attribute);
}

char PictureKey::symbolOf(uint8_t attribute) const { return attribute < attributeCount ? symbols_[attribute] : '?'; }

const PictureKey& defaultKey() {
    // clang-format off
    static const PictureKey key = {
        {'.', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7},
        {'8', 8}, {'9', 9}, {'a', 10}, {'b', 11}, {'c', 12}, {'d', 13}, {'e', 14}, {'#', 15},
    };
    // clang-format on
    return key;
}

namespace {

void requireOnPage(int x, int y, int width, int height) {
    // The far edges may touch the page's limit: x + width equal to pageWidth passes, and so does
    // an empty rectangle.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > pageWidth || y + height > pageHeight) {
        throw std::invalid_argument("picture rectangle not on the page");
    }
}

}  // namespace

void drawPicture(RasterDisplay& display, const Picture& picture, int x, int y, const PictureKey& key) {
    requireOnPage(x, y, picture.width(), picture.height());
    Page& page = display.drawing();
    for (int row = 0; row < picture.height(); ++row) {
        const std::string& line = picture.rows[row];
        // The first row sets the width. Rows are checked as they are reached, so those above an
        // uneven one are already drawn when this throws.
        if (static_cast<int>(line.size()) != picture.width())
            throw std::invalid_argument("picture rows differ in length");
        for (int column = 0; column < picture.width(); ++column)
            page[pixelIndex(x + column, y + row)] = key.attributeOf(line[column]);
    }
}

Picture readPicture(const RasterDisplay& display, int x, int y, int width, int height, const PictureKey& key) {
    requireOnPage(x, y, width, height);
    const Page& page = display.drawing();
    Picture picture;
    for (int row = 0; row < height; ++row) {
        std::string line(static_cast<size_t>(width), '?');
        for (int column = 0; column < width; ++column)
            line[column] = key.symbolOf(page[pixelIndex(x + column, y + row)]);
        picture.rows.push_back(std::move(line));
    }
    return picture;
}

}  // namespace tarnwick
