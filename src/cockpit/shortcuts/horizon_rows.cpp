// The horizon's rows from its line's pixels: reproduces drawHorizon's line
// and fills on a cleared page (why it is exact: horizon_rows.h).

#include "cockpit/shortcuts/horizon_rows.h"

#include <algorithm>
#include <cstring>

#include "common/attributes_and_limits.h"
#include "drawing/pixel_block.h"

namespace tarnwick {

namespace {

constexpr uint8_t sky = skyAttribute;
constexpr uint8_t ground = groundAttribute;
constexpr int lastRow = pageHeight - 1;

// The page off the line falls, column by column, into at most two pieces:
// the rows above the column's line pixels, 0 to upperEnd, and the rows
// below them, lowerStart to 199 (a column the line misses is all upper
// piece). Pieces of neighbouring columns that share a row touch, and the
// fills spread through touching pieces and nowhere else. Each piece is
// labelled with the part of the page it belongs to.
struct Pieces {
    std::array<int16_t, pageWidth> upperEnd;    // -1: no upper piece
    std::array<int16_t, pageWidth> lowerStart;  // pageHeight: no lower piece
    std::array<int16_t, pageWidth> upperPart;
    std::array<int16_t, pageWidth> lowerPart;

    bool hasUpper(int c) const { return upperEnd[c] >= 0; }
    bool hasLower(int c) const { return lowerStart[c] <= lastRow; }

    // The part that holds the pixel, or -1 for a line pixel.
    int partAt(PixelPoint p) const {
        if (p.y <= upperEnd[p.x]) return upperPart[p.x];
        if (p.y >= lowerStart[p.x]) return lowerPart[p.x];
        return -1;
    }
};

// Labels the pieces column by column: a piece takes the part of the pieces
// of the column before that it touches, merging their parts if they
// differ, or starts a part of its own. Two upper pieces touch at row 0 and
// two lower pieces at row 199; an upper and a lower piece touch where they
// overlap. The column before's parts are kept at hand, so that no piece
// waits on a label just written; parts merge only where the line ends, so a
// piece's part is found afterwards in a step or two.
void labelParts(Pieces& pieces) {
    std::array<int16_t, 2 * pageWidth> mergedInto;  // each part's own index unless merged into another
    int parts = 0;
    bool merged = false;
    int up = -1, low = -1;  // the column before's parts, -1 for no piece
    int upEnd = -1, lowStart = pageHeight;
    for (int c = 0; c < pageWidth; ++c) {
        int u = -1, l = -1;
        // Merges part b into part a, or gives b where a is none yet.
        const auto join = [&](int a, int b) {
            if (a < 0 || a == b) return b;
            const int kept = std::min(a, b), gone = std::max(a, b);
            mergedInto[gone] = static_cast<int16_t>(kept);
            for (int* p : {&up, &low, &u}) *p = *p == gone ? kept : *p;
            merged = true;
            return kept;
        };
        const auto fresh = [&] {
            mergedInto[parts] = static_cast<int16_t>(parts);
            return parts++;
        };
        if (pieces.hasUpper(c)) {
            u = up;
            if (low >= 0 && lowStart <= pieces.upperEnd[c]) u = join(u, low);
            if (u < 0) u = fresh();
        }
        if (pieces.hasLower(c)) {
            l = low;
            if (up >= 0 && pieces.lowerStart[c] <= upEnd) l = join(l, up);
            if (l < 0) l = fresh();
        }
        pieces.upperPart[c] = static_cast<int16_t>(u);
        pieces.lowerPart[c] = static_cast<int16_t>(l);
        up = u;
        low = l;
        upEnd = pieces.upperEnd[c];
        lowStart = pieces.lowerStart[c];
    }
    if (!merged) return;
    const auto part = [&](int label) {
        while (label >= 0 && mergedInto[label] != label) label = mergedInto[label];
        return label;
    };
    for (int c = 0; c < pageWidth; ++c) {
        pieces.upperPart[c] = static_cast<int16_t>(part(pieces.upperPart[c]));
        pieces.lowerPart[c] = static_cast<int16_t>(part(pieces.lowerPart[c]));
    }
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

static_assert(pageWidth % sizeof(Pixels16) == 0);

// A row copied sixteen pixels at a step, in line: a copy of a fixed size
// compiles to a slow string instruction here, and two block writes to two
// calls.
void copyRow(uint8_t* to, const uint8_t* from) {
    for (int x = 0; x < pageWidth; x += static_cast<int>(sizeof(Pixels16))) {
        store16(to + x, load16(from + x));
    }
}

// The line's pixels, column by column, cut the page into pieces; false if
// a column's line pixels are not one stretch, which would make more.
bool cutColumns(const LineRecord& record, Pieces& pieces) {
    std::array<int16_t, pageWidth> lineTop, lineBottom, linePixels{};
    lineTop.fill(pageHeight);
    lineBottom.fill(-1);
    for (int i = 0; i < record.size(); ++i) {
        const int x = record.indexAt(i) % pageWidth;
        const int y = record.indexAt(i) / pageWidth;
        lineTop[x] = static_cast<int16_t>(std::min<int>(lineTop[x], y));
        lineBottom[x] = static_cast<int16_t>(std::max<int>(lineBottom[x], y));
        ++linePixels[x];
    }
    for (int c = 0; c < pageWidth; ++c) {
        const bool missed = linePixels[c] == 0;
        if (!missed && linePixels[c] != lineBottom[c] - lineTop[c] + 1) return false;
        pieces.upperEnd[c] = static_cast<int16_t>(missed ? lastRow : lineTop[c] - 1);
        pieces.lowerStart[c] = static_cast<int16_t>(missed ? pageHeight : lineBottom[c] + 1);
    }
    return true;
}

// Where each column turns from sky to ground, counted by row: how many
// columns turn at each row.
struct Turns {
    std::array<int16_t, pageHeight + 1> columnsFrom{};
    bool falling = true;  // the turning row never rises along the page
};

// The attributes the fills give each piece, and the row where each column
// turns to ground; false unless every column is sky down to some row and
// ground from it (the line is ground), that row rising or falling along
// the page, so that every row is two stretches.
bool turnToGround(const Pieces& pieces, const HorizonFigure& figure, Turns& turns) {
    // The ground fill takes its seed's part, unless the seed is on the line
    // (its border); the sky fill then takes its own, unless the seed is on
    // the line or already ground. Any other part stays 0.
    const int groundPart = pieces.partAt(figure.groundSeed);
    const int skyAt = pieces.partAt(figure.skySeed);
    const int skyPart = skyAt == groundPart ? -1 : skyAt;
    const auto filled = [&](int part) -> uint8_t {
        return part < 0 ? 0 : part == groundPart ? ground : part == skyPart ? sky : 0;
    };
    bool rising = true, falling = true;
    int previous = 0;
    for (int c = 0; c < pageWidth; ++c) {
        const uint8_t upper = pieces.hasUpper(c) ? filled(pieces.upperPart[c]) : sky;
        const uint8_t lower = pieces.hasLower(c) ? filled(pieces.lowerPart[c]) : ground;
        if (upper == 0 || lower != ground) return false;
        const int groundFrom = upper == ground ? 0 : pieces.upperEnd[c] + 1;
        ++turns.columnsFrom[groundFrom];
        if (c > 0) {
            rising = rising && groundFrom <= previous;
            falling = falling && groundFrom >= previous;
        }
        previous = groundFrom;
    }
    turns.falling = falling;
    return rising || falling;
}

// Row y is ground in the columns that turn at y or above: the first of
// them where the turning row falls along the page, the last where it rises.
void rowsFromTurns(const Turns& turns, HorizonRows& out) {
    int groundColumns = 0;
    for (int y = 0; y < pageHeight; ++y) {
        groundColumns += turns.columnsFrom[y];
        uint16_t row;
        if (groundColumns == 0) {
            row = pageWidth | HorizonRows::startsWithSky;
        } else if (groundColumns == pageWidth) {
            row = pageWidth;
        } else if (turns.falling) {
            row = static_cast<uint16_t>(groundColumns);
        } else {
            row = static_cast<uint16_t>((pageWidth - groundColumns) | HorizonRows::startsWithSky);
        }
        out.rows[y] = row;
    }
}

// The bands of whole rows of the first and last row's attribute.
void findBands(HorizonRows& out) {
    int top = 0;
    while (top < pageHeight && wholeRow(out.rows[top]) &&
           firstAttribute(out.rows[top]) == firstAttribute(out.rows[0])) {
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
}

}  // namespace

bool traceHorizonRows(RasterDisplay& display, LineRecord& record, const HorizonFigure& figure, HorizonRows& out) {
    record.clear();
    drawLine(display, figure.from, figure.to, ground, record);
    Pieces pieces;
    if (!cutColumns(record, pieces)) return false;
    labelParts(pieces);
    Turns turns;
    if (!turnToGround(pieces, figure, turns)) return false;
    rowsFromTurns(turns, out);
    findBands(out);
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
