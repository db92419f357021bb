#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

class RasterDisplay;

// A rectangle of pixels written as rows of characters, one per pixel, so a
// drawing test shows its fault at a glance:
//   const Picture before = {
//       "..#.....",
//       ".#......",
//   };
struct Picture {
    std::vector<std::string> rows;

    Picture() = default;
    Picture(std::initializer_list<std::string> lines) : rows(lines) {}
    explicit Picture(std::vector<std::string> lines) : rows(std::move(lines)) {}

    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
    bool operator==(const Picture&) const = default;
};

// Prints one row per line, so a failed comparison reads as two pictures.
void PrintTo(const Picture& picture, std::ostream* out);

// Which character stands for which attribute. Reading a page back, each
// attribute shows as the first character given for it, or '?' if none is.
class PictureKey {
public:
    PictureKey(std::initializer_list<std::pair<char, uint8_t>> symbols);

    // The attribute of a character; a character outside the key throws
    // std::invalid_argument (a fault of the test, not of the code).
    uint8_t attributeOf(char symbol) const;
    char symbolOf(uint8_t attribute) const;

private:
    std::array<int16_t, 256> attributes_;
    std::array<char, 16> symbols_;
};

// '.' background 0, '#' foreground 15, '1' to '9' and 'a' to 'e' for 1 to 14.
const PictureKey& defaultKey();

// Writes the picture onto the drawing page with its top left at (x, y); it
// must lie wholly on the page.
void drawPicture(RasterDisplay& display, const Picture& picture, int x, int y, const PictureKey& key = defaultKey());

// The rectangle of the drawing page with top left (x, y), width by height,
// wholly on the page.
Picture readPicture(const RasterDisplay& display, int x, int y, int width, int height,
                    const PictureKey& key = defaultKey());

}  // namespace tarnwick
