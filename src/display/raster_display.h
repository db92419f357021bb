#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarnwick {

constexpr int pageWidth = 320;
constexpr int pageHeight = 200;
constexpr int pagePixels = pageWidth * pageHeight;
constexpr int pageCount = 2;
constexpr int attributeCount = 16;

constexpr uint8_t backgroundAttribute = 0;
constexpr uint8_t foregroundAttribute = 15;

constexpr int textColumns = 40;
constexpr int textRows = 25;
// Rows 1 to 24 scroll; row 25 stays where it is.
constexpr int textWindowRows = 24;
constexpr int cellSize = 8;

// One page: an attribute 0 to 15 per pixel, rows from the top.
using Page = std::array<uint8_t, pagePixels>;
// Attribute -> display colour number 0 to 15 of the standard 16-colour set.
using Palette = std::array<uint8_t, attributeCount>;

class PageOutput;

// The 320x200, 16-attribute, two-page raster. Pages hold attributes; the
// palette turns them into colours only when a page is shown, so a palette
// change recolours every page at once, pixels drawn earlier included.
class RasterDisplay {
public:
    // The output that puts the shown page in front of the user; null keeps
    // the display purely in memory.
    explicit RasterDisplay(PageOutput* output = nullptr) : output_(output) {}

    void setMode();
    void setPages(int drawPage, int shownPage);
    void setPalette(int attribute, int32_t colour);
    void printLine(std::string_view text);
    void printLine(int16_t number);
    void clearPage();

    // Shows the shown page again without changing anything: the key poll
    // does this while the drawing page is on view, so drawing shows as it
    // happens.
    void refresh();

    int drawPage() const { return drawPage_; }
    int shownPage() const { return shownPage_; }
    const Palette& palette() const { return palette_; }
    const Page& page(int number) const;
    Page& drawing() { return pages_[drawPage_]; }
    const Page& drawing() const { return pages_[drawPage_]; }
    const Page& shown() const { return pages_[shownPage_]; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }

private:
    void putCharacter(char c);
    void newLine();
    void scrollTextWindow();

    PageOutput* output_;
    std::array<Page, pageCount> pages_{};
    Palette palette_{};
    int drawPage_ = 0;
    int shownPage_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
};

inline int pixelIndex(int x, int y) { return y * pageWidth + x; }
inline bool onPage(int x, int y) { return x >= 0 && x < pageWidth && y >= 0 && y < pageHeight; }

}  // namespace tarnwick
