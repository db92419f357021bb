#include "cockpit/horizon_rows.h"

#include <algorithm>
#include <cstring>

#include "common/frame_rules.h"

namespace tarnwick {

namespace {

constexpr uint8_t sky = skyAttribute;
constexpr uint8_t ground = groundAttribute;
constexpr int lastRow = pageHeight - 1;

// The page off the line falls, column by column, into at most two pieces:
// the rows above the column's line pixels and the rows below them (a column
// the line misses is one piece, taken as its upper one). Pieces of
// neighbouring columns that share a row touch, and the fills spread through
// touching pieces and nowhere else; piece 2c is column c's upper piece,
// 2c + 1 its lower.
struct Pieces {
    std::array<int16_t, pageWidth> lineTop;     // pageHeight where the line misses the column
    std::array<int16_t, pageWidth> lineBottom;  // -1 there
    std::array<int16_t, 2 * pageWidth> parent;  // the pieces that touch, joined

    bool hasUpper(int c) const { return lineTop[c] > 0; }
    bool hasLower(int c) const { return lineTop[c] < pageHeight && lineBottom[c] < lastRow; }
    int upperEnd(int c) const { return std::min<int>(lineTop[c], pageHeight) - 1; }

    int root(int piece) {
        while (parent[piece] != piece) {
            parent[piece] = parent[parent[piece]];
            piece = parent[piece];
        }
        return piece;
    }
    void join(int a, int b) { parent[root(a)] = static_cast<int16_t>(root(b)); }

    // The piece that holds the pixel, or -1 for a line pixel.
    int pieceAt(PixelPoint p) const {
        if (p.y >= lineTop[p.x] && p.y <= lineBottom[p.x]) return -1;
        return 2 * p.x + (p.y > lineBottom[p.x] && lineTop[p.x] < pageHeight ? 1 : 0);
    }
};

// Joins the pieces of columns c and c + 1 that share a row.
void joinNeighbours(Pieces& pieces, int c) {
    const int d = c + 1;
    const auto overlap = [](int aTop, int aBottom, int bTop, int bBottom) {
        return aTop <= bBottom && bTop <= aBottom;
    };
    if (pieces.hasUpper(c) && pieces.hasUpper(d)) pieces.join(2 * c, 2 * d);  // both hold row 0
    if (pieces.hasUpper(c) && pieces.hasLower(d) &&
        overlap(0, pieces.upperEnd(c), pieces.lineBottom[d] + 1, lastRow)) {
        pieces.join(2 * c, 2 * d + 1);
    }
    if (pieces.hasLower(c) && pieces.hasUpper(d) &&
        overlap(pieces.lineBottom[c] + 1, lastRow, 0, pieces.upperEnd(d))) {
        pieces.join(2 * c + 1, 2 * d);
    }
    if (pieces.hasLower(c) && pieces.hasLower(d)) pieces.join(2 * c + 1, 2 * d + 1);  // both hold row 199
}

uint8_t firstAttribute(uint16_t row) { return (row & HorizonRows::startsWithSky) ? sky : ground; }

bool wholeRow(uint16_t row) { return (row & HorizonRows::splitBits) == pageWidth; }

// A page's width of one attribute and then one of the other: the row that
// turns from the first to the second at column s is the window of a page's
// width from pageWidth - s.
constexpr auto turning = [](uint8_t first, uint8_t second) {
    std::array<uint8_t, 2 * pageWidth> pixels{};
    for (int i = 0; i < 2 * pageWidth; ++i) pixels[i] = i < pageWidth ? first : second;
    return pixels;
};
constexpr std::array<uint8_t, 2 * pageWidth> skyThenGround = turning(sky, ground);
constexpr std::array<uint8_t, 2 * pageWidth> groundThenSky = turning(ground, sky);

typedef uint8_t Pixels16 __attribute__((vector_size(16)));
static_assert(pageWidth % sizeof(Pixels16) == 0);

// A row copied sixteen pixels at a step, in line: a copy of a fixed size
// compiles to a slow string instruction here, and two block writes to two
// calls.
void copyRow(uint8_t* to, const uint8_t* from) {
    for (int x = 0; x < pageWidth; x += static_cast<int>(sizeof(Pixels16))) {
        Pixels16 step;
        std::memcpy(&step, from + x, sizeof step);
        std::memcpy(to + x, &step, sizeof step);
    }
}

}  // namespace

bool traceHorizonRows(RasterDisplay& display, LineRecord& record, PixelPoint from, PixelPoint to,
                      HorizonRows& out) {
    record.clear();
    drawLine(display, from, to, ground, record);

    Pieces pieces;
    pieces.lineTop.fill(pageHeight);
    pieces.lineBottom.fill(-1);
    std::array<int16_t, pageWidth> linePixels{};
    for (int i = 0; i < record.size(); ++i) {
        const int x = record.indexAt(i) % pageWidth;
        const int y = record.indexAt(i) / pageWidth;
        pieces.lineTop[x] = static_cast<int16_t>(std::min<int>(pieces.lineTop[x], y));
        pieces.lineBottom[x] = static_cast<int16_t>(std::max<int>(pieces.lineBottom[x], y));
        ++linePixels[x];
    }
    for (int c = 0; c < pageWidth; ++c) {
        // A column whose line pixels are not one stretch has more pieces.
        if (linePixels[c] != 0 && linePixels[c] != pieces.lineBottom[c] - pieces.lineTop[c] + 1) return false;
    }
    for (int p = 0; p < 2 * pageWidth; ++p) pieces.parent[p] = static_cast<int16_t>(p);
    for (int c = 0; c + 1 < pageWidth; ++c) joinNeighbours(pieces, c);

    // The ground fill takes its seed's piece and all that touch it, unless
    // the seed is on the line (its border); the sky fill then takes its
    // own, unless the seed is on the line or already ground.
    const int groundPiece = pieces.pieceAt(groundSeed);
    const int groundRoot = groundPiece < 0 ? -1 : pieces.root(groundPiece);
    const int skyPiece = pieces.pieceAt(skySeed);
    const int skyRoot = skyPiece < 0 || pieces.root(skyPiece) == groundRoot ? -1 : pieces.root(skyPiece);
    // What a piece ends as; 0 for one neither fill reaches.
    const auto filled = [&](int piece) -> uint8_t {
        const int r = pieces.root(piece);
        return r == groundRoot ? ground : r == skyRoot ? sky : 0;
    };

    // Each column must be sky down to some row and ground from it (the line
    // is ground); that row, for every column, must rise or fall along the
    // page for every row to be two stretches.
    std::array<int16_t, pageWidth> groundFrom{};
    std::array<int16_t, pageHeight + 1> columnsFrom{};  // how many columns turn to ground at each row
    bool rising = true, falling = true;
    for (int c = 0; c < pageWidth; ++c) {
        const uint8_t upper = pieces.hasUpper(c) ? filled(2 * c) : sky;
        const uint8_t lower = pieces.hasLower(c) ? filled(2 * c + 1) : ground;
        if (upper == 0 || lower != ground) return false;
        const bool onLine = pieces.lineTop[c] < pageHeight;
        groundFrom[c] = static_cast<int16_t>(upper == ground ? 0 : onLine ? pieces.lineTop[c] : pageHeight);
        ++columnsFrom[groundFrom[c]];
        if (c > 0) {
            rising = rising && groundFrom[c] <= groundFrom[c - 1];
            falling = falling && groundFrom[c] >= groundFrom[c - 1];
        }
    }
    if (!rising && !falling) return false;

    // Row y is ground in the columns that turn at y or above: the first of
    // them where the turning row falls along the page, the last where it
    // rises.
    int groundColumns = 0;
    for (int y = 0; y < pageHeight; ++y) {
        groundColumns += columnsFrom[y];
        uint16_t row;
        if (groundColumns == 0) {
            row = pageWidth | HorizonRows::startsWithSky;
        } else if (groundColumns == pageWidth) {
            row = pageWidth;
        } else if (falling) {
            row = static_cast<uint16_t>(groundColumns);
        } else {
            row = static_cast<uint16_t>((pageWidth - groundColumns) | HorizonRows::startsWithSky);
        }
        out.rows[y] = row;
    }

    // The bands of whole rows of the first and last row's attribute.
    int top = 0;
    while (top < pageHeight && wholeRow(out.rows[top]) && firstAttribute(out.rows[top]) == firstAttribute(out.rows[0])) {
        ++top;
    }
    int bottom = pageHeight;
    while (bottom > top && wholeRow(out.rows[bottom - 1]) &&
           firstAttribute(out.rows[bottom - 1]) == firstAttribute(out.rows[lastRow])) {
        --bottom;
    }
    out.top = static_cast<int16_t>(top);
    out.bottom = static_cast<int16_t>(bottom);
    out.topAttribute = firstAttribute(out.rows[0]);
    out.bottomAttribute = firstAttribute(out.rows[lastRow]);
    return true;
}

void writeHorizonRows(Page& page, const HorizonRows& rows) {
    uint8_t* pixels = page.data();
    std::memset(pixels, rows.topAttribute, static_cast<size_t>(rows.top) * pageWidth);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const uint16_t row = rows.rows[y];
        const int split = row & HorizonRows::splitBits;
        const uint8_t* turn = (row & HorizonRows::startsWithSky) ? skyThenGround.data() : groundThenSky.data();
        copyRow(pixels + y * pageWidth, turn + pageWidth - split);
    }
    std::memset(pixels + rows.bottom * pageWidth, rows.bottomAttribute,
                static_cast<size_t>(pageHeight - rows.bottom) * pageWidth);
}

}  // namespace tarnwick
