// Reproduces drawCockpitFrame from the steps' own pixels and the fills' own
// tests (why it is exact: frame_overlay.h, docs/frame-overlay.md).

#include "cockpit/shortcuts/frame_overlay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "common/attributes_and_limits.h"
#include "drawing/image.h"

namespace tarnwick {

namespace {

// Sixteen pixels in the compiler's portable vectors (SSE2, or WebAssembly
// SIMD in the page), for the writes and checks that go a block at a time.
// Loads and stores take any address.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));

Pixels16 load16(const uint8_t* p) {
    Pixels16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store16(uint8_t* p, Pixels16 v) { std::memcpy(p, &v, sizeof v); }

// Anything but the fill attribute and the border: what the reference page
// holds outside the outline (and inside it, where the fills never look).
constexpr uint8_t standIn = 7;
static_assert(standIn != coverAttribute && standIn != borderAttribute);

constexpr uint8_t keepPixel = 0xFF;
// Blocks written whole in one attribute are set in one call from this many
// in a row; fewer cost less blended one by one than a call.
constexpr int shortestRunBlocks = 4;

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

// The reference page after the fills: the surround R is what they wrote.
bool inSurround(const Page& filled, int index) { return filled[index] == coverAttribute; }

// Every pixel next to R is in R or outline: the fills reach the whole
// outside of the window, as the frame means them to.
bool closed(const Page& filled) {
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            if (!inSurround(filled, pixelIndex(x, y))) continue;
            constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int nx = x + step[0], ny = y + step[1];
                if (!onPage(nx, ny)) continue;
                const int i = pixelIndex(nx, ny);
                if (!inSurround(filled, i) && filled[i] != borderAttribute) return false;
            }
        }
    }
    return true;
}

// The surround fills on the outlined reference page, noting every test
// that answered "changed", in page order.
void fillNotingTests(RasterDisplay& reference, FillQueue& queue, const FrameSteps& steps,
                     std::vector<FrameOverlay::Stretch>& tested) {
    std::vector<FillScan> changed;
    steps.fillSurround(reference, queue, &changed);
    tested.clear();
    for (const FillScan& scan : changed) tested.push_back({pixelIndex(scan.left, scan.y), scan.right - scan.left + 1});
    std::sort(tested.begin(), tested.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
}

// R as stretches, each with the end of the tests that lie in it; false
// when a test reaches past its stretch, where it would look at a pixel
// outside R.
bool gatherSurround(const Page& filled, FrameOverlay& overlay) {
    std::size_t test = 0;
    for (int i = 0; i < pagePixels;) {
        if (!inSurround(filled, i)) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < pagePixels && inSurround(filled, i)) ++i;
        overlay.surround.push_back({from, i - from});
        while (test < overlay.tested.size() && overlay.tested[test].from < i) {
            const FrameOverlay::Stretch& t = overlay.tested[test];
            if (t.from < from || t.from + t.length > i) return false;
            ++test;
        }
        overlay.testedEnd.push_back(static_cast<int32_t>(test));
    }
    return test == overlay.tested.size();
}

// What a page of the stand-in holds once drawn on: the pixels other than
// the stand-in as values to write, the rest to keep.
struct Drawn {
    Page values;
    Page keep;
};

void takeDrawn(const Page& page, Drawn& drawn) {
    for (int i = 0; i < pagePixels; ++i) {
        const bool kept = page[i] == standIn;
        drawn.values[i] = kept ? 0 : page[i];
        drawn.keep[i] = kept ? keepPixel : 0;
    }
}

// The panel image put over the strip, written whatever was drawn there.
void writePanelOver(RasterDisplay& scratch, Drawn& drawn, std::span<const uint8_t> panelImage) {
    putImage(scratch, panelLeft, panelTop, panelImage, putReplace);
    const Page& page = scratch.drawing();
    for (int y = panelTop; y <= panelBottom; ++y) {
        for (int x = panelLeft; x <= panelRight; ++x) {
            const int i = pixelIndex(x, y);
            drawn.values[i] = page[i];
            drawn.keep[i] = 0;
        }
    }
}

}  // namespace

void buildFrameOverlay(FrameOverlay& overlay, FillQueue& queue, const FrameSteps& steps,
                       std::span<const uint8_t> panelImage) {
    overlay = FrameOverlay{};
    const auto scratch = std::make_unique<RasterDisplay>();
    scratch->setMode();
    const auto drawn = std::make_unique<Drawn>();

    Page& page = scratch->drawing();
    page.fill(standIn);
    steps.drawOutline(*scratch);
    fillNotingTests(*scratch, queue, steps, overlay.tested);
    if (!gatherSurround(page, overlay) || !closed(page)) return;

    steps.drawStruts(*scratch);
    takeDrawn(page, *drawn);
    writePanelOver(*scratch, *drawn, panelImage);
    addWrites(overlay.frameAndPanel, drawn->values, drawn->keep);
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
        const Pixels16 step = (load16(pixels + blend.at) & load16(blend.keep.data())) | load16(blend.values.data());
        store16(pixels + blend.at, step);
    }
}

}  // namespace tarnwick
