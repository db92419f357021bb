#include "cockpit/frame_overlay.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cockpit/cockpit_frame.h"
#include "common/frame_rules.h"
#include "drawing/fill_queue.h"

namespace tarnwick {

namespace {

// Anything but the fill attribute and the border: what the reference page
// holds outside the outline (and inside it, where the fills never look).
constexpr uint8_t standIn = 7;
static_assert(standIn != coverAttribute && standIn != borderAttribute);

constexpr uint8_t keepPixel = 0xFF;
// Kept pixels between two written stretches of the page, up to this many,
// are blended over with them as one chunk rather than splitting it; and a
// written stretch shorter than shortestCopy is blended too, as a few words
// cost less than a call to copy them.
constexpr int mergeGap = 8;
constexpr int shortestCopy = 64;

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

// The written pixels as chunks, in page order.
void addChunks(FrameOverlay& overlay) {
    const Page& keep = *overlay.keep;
    int i = 0;
    while (i < pagePixels) {
        while (i < pagePixels && keep[i] == keepPixel) ++i;
        if (i == pagePixels) return;
        const int from = i;
        int end = i;
        bool gaps = false;
        for (;;) {
            while (end < pagePixels && keep[end] != keepPixel) ++end;
            int next = end;
            while (next < pagePixels && keep[next] == keepPixel) ++next;
            if (next == pagePixels || next - end > mergeGap) break;
            gaps = true;
            end = next;
        }
        const int length = end - from;
        overlay.chunks.push_back({from, length, gaps || length < shortestCopy});
        i = end;
    }
}


typedef uint8_t Pixels16 __attribute__((vector_size(16)));
constexpr int vectorWidth = 16;

Pixels16 load16(const uint8_t* p) {
    Pixels16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether a stretch holds a pixel of 15. Sixteen pixels at a step, the
// steps' comparisons gathered and looked at once at the end, as a border in
// the surround is rare; a stretch shorter than a step (none of the
// surround's is) pixel by pixel.
bool holdsBorder(const uint8_t* pixels, int count) {
    if (count < vectorWidth) {
        bool found = false;
        for (int i = 0; i < count; ++i) found |= pixels[i] == borderAttribute;
        return found;
    }
    // Four steps at a time into four gatherings, so that no step waits
    // for the one before.
    const Pixels16 borders = Pixels16{} + static_cast<uint8_t>(borderAttribute);
    Pixels16 found{}, found1{}, found2{}, found3{};
    const int last = count - vectorWidth;
    int i = 0;
    for (; i + 4 * vectorWidth <= last; i += 4 * vectorWidth) {
        found |= load16(pixels + i) == borders;
        found1 |= load16(pixels + i + vectorWidth) == borders;
        found2 |= load16(pixels + i + 2 * vectorWidth) == borders;
        found3 |= load16(pixels + i + 3 * vectorWidth) == borders;
    }
    for (; i < last; i += vectorWidth) found |= load16(pixels + i) == borders;
    found |= load16(pixels + last) == borders;
    found |= found1 | found2 | found3;
    uint64_t words[2];
    std::memcpy(words, &found, sizeof words);
    return (words[0] | words[1]) != 0;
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

void buildFrameOverlay(FrameOverlay& overlay, FillQueue& queue) {
    overlay.usable = false;
    overlay.surround.clear();
    overlay.tested.clear();
    overlay.chunks.clear();
    overlay.values = std::make_unique<Page>();
    overlay.keep = std::make_unique<Page>();

    const auto scratch = std::make_unique<RasterDisplay>();
    scratch->setMode();
    Page& page = scratch->drawing();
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
    for (int i = 0; i < pagePixels;) {
        if (!trace->written(i)) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < pagePixels && trace->written(i)) ++i;
        overlay.surround.push_back({from, i - from});
    }
    if (!closed(*trace, *outlined)) return;

    drawStruts(*scratch);
    for (int i = 0; i < pagePixels; ++i) {
        const bool kept = page[i] == standIn;
        (*overlay.values)[i] = kept ? 0 : page[i];
        (*overlay.keep)[i] = kept ? keepPixel : 0;
    }
    addChunks(overlay);
    overlay.usable = true;
}

bool frameOverlayFits(const FrameOverlay& overlay, const Page& page) {
    if (!overlay.usable) return false;
    for (const FrameOverlay::Stretch& stretch : overlay.tested) {
        if (!nonZero(&page[stretch.from], stretch.length)) return false;
    }
    for (const FrameOverlay::Stretch& stretch : overlay.surround) {
        if (holdsBorder(&page[stretch.from], stretch.length)) return false;
    }
    return true;
}

namespace {

// The blend keeps the page where keep is 0xFF and writes the overlay where
// it is 0, and values are 0 wherever keep is 0xFF: so blending a pixel twice,
// or one outside every chunk, leaves what blending it once or not at all
// leaves. A chunk is therefore blended sixteen pixels at a step, the last
// step drawn back to end with the chunk (or the page), overlapping the one
// before.
constexpr int blendWidth = vectorWidth;

inline Pixels16 blended16(const uint8_t* pixels, const uint8_t* keep, const uint8_t* values, int i) {
    return (load16(pixels + i) & load16(keep + i)) | load16(values + i);
}

}  // namespace

void applyFrameOverlay(const FrameOverlay& overlay, Page& page) {
    const uint8_t* values = overlay.values->data();
    const uint8_t* keep = overlay.keep->data();
    uint8_t* pixels = page.data();
    for (const FrameOverlay::Chunk& chunk : overlay.chunks) {
        const int from = chunk.from;
        const int end = from + chunk.length;
        if (!chunk.blended) {
            std::memcpy(pixels + from, values + from, static_cast<size_t>(chunk.length));
            continue;
        }
        // The last step is read before the others are written: reading
        // pixels that a store has only just half covered would wait for it.
        const int last = std::min(std::max(end, from + blendWidth), pagePixels) - blendWidth;
        const Pixels16 tail = blended16(pixels, keep, values, last);
        for (int i = from; i < last; i += blendWidth) {
            const Pixels16 step = blended16(pixels, keep, values, i);
            std::memcpy(pixels + i, &step, sizeof step);
        }
        std::memcpy(pixels + last, &tail, sizeof tail);
    }
}

}  // namespace tarnwick
