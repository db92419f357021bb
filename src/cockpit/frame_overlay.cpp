#include "cockpit/frame_overlay.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cockpit/cockpit_frame.h"
#include "common/attributes_and_limits.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel_block.h"

namespace tarnwick {

namespace {

// Anything but the fill attribute and the border: what the reference page
// holds outside the outline (and inside it, where the fills never look).
constexpr uint8_t standIn = 7;
static_assert(standIn != coverAttribute && standIn != borderAttribute);

constexpr uint8_t keepPixel = 0xFF;
// Blocks written whole in one attribute are set in one call from this many
// in a row; fewer cost less blended one by one than a call.
constexpr int shortestRunBlocks = 4;

constexpr int16_t scanUp = -1;
constexpr int16_t scanDown = 1;

// The surround fills on the reference page, taken rule by rule with the
// queue of the real fill, not to draw but to write down each test that
// answers "changed". Only the border and the pixels written so far matter
// there (see frame_overlay.h).
class SurroundTrace {
public:
    SurroundTrace(const Page& outlined, FillQueue& queue, std::vector<FrameOverlay::Stretch>& tested)
        : page_(outlined), queue_(queue), tested_(tested) {}

    // False if a run was found partly written, which the outline rules out;
    // the overlay is then not used.
    bool fill(int x, int y) {
        if (border(x, y)) return true;
        int left = x, right = x;
        while (left > 0 && !border(left - 1, y)) --left;
        while (right < pageWidth - 1 && !border(right + 1, y)) ++right;
        // The seed run is written and queued without a test.
        if (!write(y, left, right)) return false;
        queue_.clear();
        queue_.push(scan(y, left, right, scanUp));
        queue_.push(scan(y, left, right, scanDown));
        while (!queue_.empty()) {
            if (!follow(queue_.pop())) return false;
        }
        return true;
    }

    bool written(int index) const { return written_[index] != 0; }

private:
    bool border(int x, int y) const { return page_[pixelIndex(x, y)] == borderAttribute; }

    static FillScan scan(int y, int left, int right, int direction) {
        return {static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
                static_cast<int16_t>(direction)};
    }
    void tested(int y, int left, int right) { tested_.push_back({pixelIndex(left, y), right - left + 1}); }

    // Marks [left, right] of row y written; false if it was written in part.
    bool write(int y, int left, int right) {
        const uint8_t before = written_[pixelIndex(left, y)];
        for (int x = left; x <= right; ++x) {
            if (written_[pixelIndex(x, y)] != before) return false;
            written_[pixelIndex(x, y)] = 1;
        }
        return true;
    }

    bool follow(const FillScan r) {
        const int y = r.y + r.direction;
        if (y < 0 || y >= pageHeight) return true;
        int x = r.left;
        while (x <= r.right && border(x, y)) ++x;
        if (x > r.right) return true;
        int left = x;
        if (x == r.left) {
            while (left > 0 && !border(left - 1, y)) --left;
        }
        for (bool first = true;; first = false) {
            int end = x;
            while (end + 1 < pageWidth && !border(end + 1, y)) ++end;
            // A run is wholly written or wholly untouched, and so is its
            // left overhang.
            const bool changed = !written_[pixelIndex(left, y)];
            const bool overhang = first && left <= r.left - 2;
            if (changed) tested(y, left, end);
            if (overhang && changed) tested(y, left, r.left - 1);
            if (!write(y, left, end)) return false;
            if (changed) queue_.push(scan(y, left, end, r.direction));
            if (overhang && changed) queue_.push(scan(y, left, r.left - 1, -r.direction));
            x = end + 1;
            while (x <= r.right && border(x, y)) ++x;
            if (x > r.right) {
                if (end >= r.right + 2) queue_.push(scan(y, r.right + 1, end, -r.direction));
                return true;
            }
            left = x;
        }
    }

    const Page& page_;
    FillQueue& queue_;
    std::vector<FrameOverlay::Stretch>& tested_;
    std::array<uint8_t, pagePixels> written_{};
};

constexpr int vectorWidth = sizeof(Pixels16);
static_assert(pageWidth % vectorWidth == 0, "the page's blocks of 16 never cross a row");

// The blocks written, as runs and blends, from what is written at each
// pixel (values) and where the page is kept (keep).
void addWrites(FrameOverlay::Writes& writes, const Page& values, const Page& keep) {
    // The attribute a block is written with throughout, or -1.
    const auto uniform = [&](int block) {
        const int at = block * vectorWidth;
        for (int i = at; i < at + vectorWidth; ++i) {
            if (keep[i] == keepPixel || values[i] != values[at]) return -1;
        }
        return int{values[at]};
    };
    constexpr int blocks = pagePixels / vectorWidth;
    for (int block = 0; block < blocks;) {
        const int attribute = uniform(block);
        int end = block;
        while (attribute >= 0 && end < blocks && uniform(end) == attribute) ++end;
        if (end - block >= shortestRunBlocks) {
            writes.runs.push_back({block * vectorWidth, (end - block) * vectorWidth, static_cast<uint8_t>(attribute)});
            block = end;
            continue;
        }
        const int at = block * vectorWidth;
        if (std::any_of(&keep[at], &keep[at] + vectorWidth, [](uint8_t k) { return k != keepPixel; })) {
            FrameOverlay::Blend blend{at, {}, {}};
            std::copy_n(&keep[at], vectorWidth, blend.keep.begin());
            std::copy_n(&values[at], vectorWidth, blend.values.begin());
            writes.blends.push_back(blend);
        }
        ++block;
    }
}

// What a stretch of R holds of the two attributes the fills care about.
struct Attributes {
    bool border = false;  // a pixel of 15
    bool cover = false;   // a pixel of 0
};

// Sixteen pixels at a step, the steps' comparisons gathered and looked at
// once at the end, as both are rare in R; a stretch shorter than a step
// (R's are not, but a stretch cut to a box's rows may be) pixel by pixel.
Attributes attributesIn(const uint8_t* pixels, int count) {
    Attributes found;
    if (count < vectorWidth) {
        for (int i = 0; i < count; ++i) {
            found.border |= pixels[i] == borderAttribute;
            found.cover |= pixels[i] == coverAttribute;
        }
        return found;
    }
    // Two steps at a time into two gatherings each, so that no step waits
    // for the one before; the last step is drawn back to end with the
    // stretch, overlapping the one before.
    const Pixels16 borders = Pixels16{} + static_cast<uint8_t>(borderAttribute);
    const Pixels16 covers = Pixels16{} + static_cast<uint8_t>(coverAttribute);
    Pixels16 border0{}, border1{}, cover0{}, cover1{};
    const int last = count - vectorWidth;
    int i = 0;
    for (; i + 2 * vectorWidth <= last; i += 2 * vectorWidth) {
        const Pixels16 a = load16(pixels + i), b = load16(pixels + i + vectorWidth);
        border0 |= a == borders;
        cover0 |= a == covers;
        border1 |= b == borders;
        cover1 |= b == covers;
    }
    for (; i < last; i += vectorWidth) {
        const Pixels16 a = load16(pixels + i);
        border0 |= a == borders;
        cover0 |= a == covers;
    }
    const Pixels16 a = load16(pixels + last);
    border0 |= (a == borders) | border1;
    cover0 |= (a == covers) | cover1;
    uint64_t words[4];
    std::memcpy(words, &border0, sizeof border0);
    std::memcpy(words + 2, &cover0, sizeof cover0);
    found.border = (words[0] | words[1]) != 0;
    found.cover = (words[2] | words[3]) != 0;
    return found;
}

// Whether some pixel is not 0; mostly the first word tells.
bool nonZero(const uint8_t* pixels, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        std::memcpy(&w, pixels + i, sizeof w);
        if (w != 0) return true;
    }
    for (; i < count; ++i) {
        if (pixels[i] != 0) return true;
    }
    return false;
}

// Every pixel next to a written one is written or outline: the reference
// fills reach the whole outside of the window, as the frame means them to.
bool closed(const SurroundTrace& trace, const Page& outlined) {
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            if (!trace.written(pixelIndex(x, y))) continue;
            constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int nx = x + step[0], ny = y + step[1];
                if (!onPage(nx, ny)) continue;
                const int i = pixelIndex(nx, ny);
                if (!trace.written(i) && outlined[i] != borderAttribute) return false;
            }
        }
    }
    return true;
}

}  // namespace

void buildFrameOverlay(FrameOverlay& overlay, FillQueue& queue, const PanelPixels& panel) {
    overlay.usable = false;
    overlay.surround.clear();
    overlay.tested.clear();
    overlay.testedEnd.clear();
    overlay.frame = {};
    overlay.frameAndPanel = {};

    const auto scratch = std::make_unique<RasterDisplay>();
    scratch->setMode();
    Page& page = scratch->drawing();
    const auto values = std::make_unique<Page>();
    const auto keep = std::make_unique<Page>();
    // The page's pixels other than the stand-in, as values to write and the
    // rest to keep.
    const auto takeDrawn = [&] {
        for (int i = 0; i < pagePixels; ++i) {
            const bool kept = page[i] == standIn;
            (*values)[i] = kept ? 0 : page[i];
            (*keep)[i] = kept ? keepPixel : 0;
        }
    };
    // What the lines drawn by draw put on a page of the stand-in.
    const auto linesOf = [&](FrameOverlay::Writes& writes, void (*draw)(RasterDisplay&)) {
        page.fill(standIn);
        draw(*scratch);
        takeDrawn();
        writes = {};
        addWrites(writes, *values, *keep);
    };
    linesOf(overlay.outline, drawFrameOutline);
    linesOf(overlay.struts, drawStruts);
    overlay.linesMade = true;

    page.fill(standIn);
    drawFrameOutline(*scratch);
    const auto outlined = std::make_unique<Page>(page);

    // The real fills give R; the trace must reach the same pixels, or it is
    // not the fills' own account of their tests.
    fillSurround(*scratch, queue);
    const auto trace = std::make_unique<SurroundTrace>(*outlined, queue, overlay.tested);
    for (const PixelPoint& seed : surroundSeeds) {
        if (!trace->fill(seed.x, seed.y)) return;
    }
    for (int i = 0; i < pagePixels; ++i) {
        if (trace->written(i) != (page[i] == coverAttribute)) return;
    }
    std::sort(overlay.tested.begin(), overlay.tested.end(),
              [](const auto& a, const auto& b) { return a.from < b.from; });
    std::size_t test = 0;
    for (int i = 0; i < pagePixels;) {
        if (!trace->written(i)) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < pagePixels && trace->written(i)) ++i;
        overlay.surround.push_back({from, i - from});
        // The tests inside this stretch; one reaching past its end would
        // look at a pixel outside R.
        while (test < overlay.tested.size() && overlay.tested[test].from < i) {
            const FrameOverlay::Stretch& t = overlay.tested[test];
            if (t.from < from || t.from + t.length > i) return;
            ++test;
        }
        overlay.testedEnd.push_back(static_cast<int32_t>(test));
    }
    if (test != overlay.tested.size()) return;
    if (!closed(*trace, *outlined)) return;

    drawStruts(*scratch);
    takeDrawn();
    addWrites(overlay.frame, *values, *keep);
    for (int y = 0; y < panelHeight; ++y) {
        for (int x = 0; x < panelWidth; ++x) {
            const int i = pixelIndex(panelLeft + x, panelTop + y);
            (*values)[i] = panel[y * panelWidth + x];
            (*keep)[i] = 0;
        }
    }
    addWrites(overlay.frameAndPanel, *values, *keep);
    overlay.usable = true;
}

namespace {

// Whether pixels from..end - 1, all in the rows of the box, reach its
// columns: a stretch of R crosses at most one row end unless it holds whole
// rows.
bool reachesColumns(int from, int end, const PixelBox& box) {
    if (end - from >= pageWidth) return true;
    const int firstX = from % pageWidth;
    const int lastX = (end - 1) % pageWidth;
    if (from / pageWidth == (end - 1) / pageWidth) return firstX <= box.right && box.left <= lastX;
    return firstX <= box.right || box.left <= lastX;
}

}  // namespace

bool frameOverlayFits(const FrameOverlay& overlay, const Page& page, const PixelBox& drawnOver) {
    if (!overlay.usable) return false;
    if (drawnOver.empty()) return true;
    // Sky and ground are neither 15 nor 0: a pixel outside the box holds no
    // border (a) and answers every test of (b) that reaches it. So each
    // stretch of R is looked at only in the rows of the box, and not at all
    // if that part misses its columns; where that part holds a 0, every test
    // of the stretch is taken in full.
    const int rowsFrom = drawnOver.top * pageWidth;
    const int rowsEnd = (drawnOver.bottom + 1) * pageWidth;
    int32_t test = 0;
    for (std::size_t k = 0; k < overlay.surround.size(); ++k) {
        const FrameOverlay::Stretch& stretch = overlay.surround[k];
        const int32_t testsEnd = overlay.testedEnd[k];
        const int from = std::max(stretch.from, rowsFrom);
        const int end = std::min(stretch.from + stretch.length, rowsEnd);
        if (from < end && reachesColumns(from, end, drawnOver)) {
            const Attributes found = attributesIn(&page[from], end - from);
            if (found.border) return false;
            if (found.cover) {
                for (; test < testsEnd; ++test) {
                    const FrameOverlay::Stretch& t = overlay.tested[test];
                    if (!nonZero(&page[t.from], t.length)) return false;
                }
            }
        }
        test = testsEnd;
    }
    return true;
}

void applyFrameOverlay(const FrameOverlay::Writes& writes, Page& page) {
    uint8_t* pixels = page.data();
    for (const FrameOverlay::Run& run : writes.runs) {
        std::memset(pixels + run.from, run.attribute, static_cast<size_t>(run.length));
    }
    for (const FrameOverlay::Blend& blend : writes.blends) {
        const Pixels16 step =
            (load16(pixels + blend.at) & load16(blend.keep.data())) | load16(blend.values.data());
        store16(pixels + blend.at, step);
    }
}

void applyFrameOverlay(const FrameOverlay& overlay, Page& page) { applyFrameOverlay(overlay.frame, page); }

}  // namespace tarnwick
