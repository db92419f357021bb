#include "hosts/sdl/page_scaler.h"

#include <algorithm>
#include <cstring>

namespace tarnwick::sdl {

namespace {

// A power of two, so that blend divides by a shift; a weight of 256 means the second pixel alone.
constexpr int weightOne = 256;

// (a * (256 - w) + b * w + 128) >> 8 in each byte, two bytes at a time: a
// byte's products stay below 65536, so lanes never carry into each other.
inline uint32_t blend(uint32_t a, uint32_t b, int w) {
    const uint32_t wb = static_cast<uint32_t>(w);
    const uint32_t wa = weightOne - wb;
    // The 0x80 in each lane rounds to nearest. Bytes 100 and 200 at weight 64 give (19200 + 12800
    // + 128) >> 8 = 125.
    const uint32_t even = (((a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb + 0x00800080u) >> 8) & 0x00FF00FFu;
    // These bytes were shifted down before the products, so the results already lie in their final
    // place and need only the mask.
    const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * wa + ((b >> 8) & 0x00FF00FFu) * wb + 0x00800080u) & 0xFF00FF00u;
    return even | odd;
}

void fill(uint32_t* row, int count, uint32_t value) { std::fill(row, row + count, value); }

// The pitch counts bytes, so the step is taken before the cast.
uint32_t* rowAt(uint8_t* pixels, int pitch, int y) { return reinterpret_cast<uint32_t*>(pixels + y * pitch); }

}  // namespace

// Maps the centre of an output pixel onto the page enlarged by multiple. With a page of 320,
// multiple 1 and 640 pixels out, pixel 1 gives scaled = 3 * 320 - 640 = 320 of 1280: texel 0, next
// 1, weight 64, a quarter of the way. With multiple 2 the same pixel falls exactly on texel 1,
// weight 0, which is page pixel 0 repeated.
Tap tapFor(int out, int outSize, int pageSize, int multiple) {
    const int64_t size = int64_t{pageSize} * multiple;
    // s * 2 * outSize, so that s's whole part and fraction come out exact.
    const int64_t twice = 2 * int64_t{outSize};
    // Negative at the near edge when enlarging, where the centre lies before the first texel's;
    // the clamp repeats the edge.
    const int64_t scaled = std::max<int64_t>(0, (2 * int64_t{out} + 1) * size - outSize);
    int64_t texel = scaled / twice;
    int64_t rest = scaled % twice;
    // The last texel has no neighbour to blend with.
    if (texel >= size - 1) {
        texel = size - 1;
        rest = 0;
    }
    const int weight = static_cast<int>((weightOne * rest + outSize) / twice);
    // A tap of no weight is the first again, so that a plain repeat is seen
    // as one.
    const int64_t next = weight == 0 ? texel : std::min(texel + 1, size - 1);
    // Dividing by multiple leads back to page pixels. Two texels of the same page pixel give equal
    // taps, so blending happens only where page pixels meet.
    return {static_cast<int>(texel / multiple), static_cast<int>(next / multiple), weight};
}

void PageScaler::setOutput(int width, int height, ScaleMode mode) {
    width_ = width;
    height_ = height;
    layout_ = layoutFor(width, height, mode);
    const Rect& area = layout_.area;
    columns_.clear();
    for (int x = 0; x < area.w; ++x) {
        const Tap tap = tapFor(x, area.w, pageWidth, layout_.multiple);
        Run* last = columns_.empty() ? nullptr : &columns_.back();
        if (last && last->tap.first == tap.first && last->tap.second == tap.second && last->tap.weight == tap.weight) {
            ++last->count;
        } else {
            columns_.push_back({tap, x, 1});
        }
    }
    // Taps only grow from run to run. A column no run samples (the picture
    // shrunk) gets the empty range between its neighbours' runs, so that
    // the runs of the columns from x to x' are touching_[x].first to
    // touching_[x'].last.
    for (int x = 0; x < pageWidth; ++x) {
        const auto after =
            std::partition_point(columns_.begin(), columns_.end(), [x](const Run& run) { return run.tap.second < x; });
        const auto past =
            std::partition_point(columns_.begin(), columns_.end(), [x](const Run& run) { return run.tap.first <= x; });
        touching_[x] = {static_cast<int>(after - columns_.begin()), static_cast<int>(past - columns_.begin())};
    }
    rows_.resize(static_cast<size_t>(area.h));
    for (int y = 0; y < area.h; ++y) rows_[y] = tapFor(y, area.h, pageHeight, layout_.multipleDown);
    across_.assign(static_cast<size_t>(area.w) * pageHeight, 0);
    // At most one rectangle for every other row: no draw allocates.
    written_.reserve(static_cast<size_t>(area.h) / 2 + 1);
    whole_ = true;
}

void PageScaler::scaleRow(const uint8_t* attributes, uint32_t* out, Runs runs) const {
    for (int r = runs.first; r < runs.last; ++r) {
        const Run& run = columns_[r];
        const uint32_t a = colours_[attributes[run.tap.first] & 15];
        const uint32_t b = colours_[attributes[run.tap.second] & 15];
        fill(out + run.start, run.count, a == b ? a : blend(a, b, run.tap.weight));
    }
}

// Page rows top and bottom, scaled across, blended down. Where the two rows'
// page pixels under a run are the same, so are the run's values in both and
// the blend is the top's value: those are copied, and only the runs over
// page pixels that differ are blended, a run at a time.
void PageScaler::blendRows(int top, int bottom, int weight, uint32_t* out, Runs runs) const {
    const auto width = static_cast<size_t>(layout_.area.w);
    const uint32_t* upper = &across_[static_cast<size_t>(top) * width];
    const uint32_t* lower = &across_[static_cast<size_t>(bottom) * width];
    const int from = startOf(runs);
    std::memcpy(out + from, upper + from, sizeof(uint32_t) * (endOf(runs) - from));
    const uint8_t* above = &page_[pixelIndex(0, top)];
    const uint8_t* below = &page_[pixelIndex(0, bottom)];
    int done = runs.first;
    for (int x = columns_[runs.first].tap.first; x <= columns_[runs.last - 1].tap.second; ++x) {
        if (above[x] == below[x]) continue;
        const Runs over = touching_[x];
        for (int r = std::max(over.first, done); r < std::min(over.last, runs.last); ++r) {
            const Run& run = columns_[r];
            fill(out + run.start, run.count, blend(upper[run.start], lower[run.start], weight));
        }
        done = std::max(done, over.last);
    }
}

// The first and last page columns where two rows differ; -1 when they do not.
std::pair<int, int> changedColumns(const uint8_t* now, const uint8_t* before) {
    int first = 0;
    while (first < pageWidth && now[first] == before[first]) ++first;
    if (first == pageWidth) return {-1, -1};
    int last = pageWidth - 1;
    while (now[last] == before[last]) --last;
    return {first, last};
}

const std::vector<Rect>& PageScaler::draw(const Page& page, const PixelColours& colours, uint32_t border,
                                          uint8_t* pixels, int pitch) {
    written_.clear();
    const Rect& area = layout_.area;
    const bool all = whole_ || colours != colours_;
    colours_ = colours;
    const Runs everything{0, static_cast<int>(columns_.size())};
    bool any = false;
    for (int y = 0; y < pageHeight; ++y) {
        const uint8_t* source = &page[pixelIndex(0, y)];
        uint8_t* kept = &page_[pixelIndex(0, y)];
        changed_[y] = {};
        if (all) {
            changed_[y] = everything;
        } else if (std::memcmp(source, kept, pageWidth) != 0) {
            const auto [first, last] = changedColumns(source, kept);
            changed_[y] = {touching_[first].first, touching_[last].last};
        }
        if (changed_[y].empty()) continue;
        any = true;
        std::memcpy(kept, source, pageWidth);
        scaleRow(kept, &across_[static_cast<size_t>(y) * area.w], changed_[y]);
    }
    if (!any) return written_;

    if (whole_) {
        for (int y = 0; y < height_; ++y) {
            uint32_t* row = rowAt(pixels, pitch, y);
            if (y < area.y || y >= area.y + area.h) {
                fill(row, width_, border);
            } else {
                fill(row, area.x, border);
                fill(row + area.x + area.w, width_ - area.x - area.w, border);
            }
        }
    }
    for (int y = 0; y < area.h; ++y) {
        const Tap& tap = rows_[y];
        const Runs& a = changed_[tap.first];
        const Runs& b = changed_[tap.second];
        if (a.empty() && b.empty()) continue;
        const Runs runs = a.empty() ? b : b.empty() ? a : Runs{std::min(a.first, b.first), std::max(a.last, b.last)};
        const int from = startOf(runs);
        const int count = endOf(runs) - from;
        uint32_t* out = rowAt(pixels, pitch, area.y + y) + area.x;
        if (tap.first == tap.second || tap.weight == 0) {
            std::memcpy(out + from, &across_[static_cast<size_t>(tap.first) * area.w + from], sizeof(uint32_t) * count);
        } else if (tap.weight == weightOne) {
            std::memcpy(out + from, &across_[static_cast<size_t>(tap.second) * area.w + from],
                        sizeof(uint32_t) * count);
        } else {
            blendRows(tap.first, tap.second, tap.weight, out, runs);
        }
        Rect* last = written_.empty() ? nullptr : &written_.back();
        if (last && last->y + last->h == area.y + y) {
            ++last->h;
        } else {
            written_.push_back({area.x, area.y + y, area.w, 1});
        }
    }
    if (whole_) {
        written_.assign(1, {0, 0, width_, height_});
        whole_ = false;
    }
    return written_;
}

}  // namespace tarnwick::sdl
