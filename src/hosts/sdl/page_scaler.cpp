#include "hosts/sdl/page_scaler.h"

#include <algorithm>
#include <cstring>

namespace tarnwick::sdl {

namespace {

constexpr int weightOne = 256;

// (a * (256 - w) + b * w + 128) >> 8 in each byte, two bytes at a time: a
// byte's products stay below 65536, so lanes never carry into each other.
inline uint32_t blend(uint32_t a, uint32_t b, int w) {
    const uint32_t wb = static_cast<uint32_t>(w);
    const uint32_t wa = weightOne - wb;
    const uint32_t even = (((a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * wa + ((b >> 8) & 0x00FF00FFu) * wb + 0x00800080u) & 0xFF00FF00u;
    return even | odd;
}

void fill(uint32_t* row, int count, uint32_t value) { std::fill(row, row + count, value); }

uint32_t* rowAt(uint8_t* pixels, int pitch, int y) { return reinterpret_cast<uint32_t*>(pixels + y * pitch); }

}  // namespace

Tap tapFor(int out, int outSize, int pageSize, int multiple) {
    const int64_t size = int64_t{pageSize} * multiple;
    // s * 2 * outSize, so that s's whole part and fraction come out exact.
    const int64_t twice = 2 * int64_t{outSize};
    const int64_t scaled = std::max<int64_t>(0, (2 * int64_t{out} + 1) * size - outSize);
    int64_t texel = scaled / twice;
    int64_t rest = scaled % twice;
    if (texel >= size - 1) {
        texel = size - 1;
        rest = 0;
    }
    const int weight = static_cast<int>((weightOne * rest + outSize) / twice);
    // A tap of no weight is the first again, so that a plain repeat is seen
    // as one.
    const int64_t next = weight == 0 ? texel : std::min(texel + 1, size - 1);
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
    rows_.resize(static_cast<size_t>(area.h));
    for (int y = 0; y < area.h; ++y) rows_[y] = tapFor(y, area.h, pageHeight, layout_.multipleDown);
    across_.assign(static_cast<size_t>(area.w) * pageHeight, 0);
    // At most one rectangle for every other row: no draw allocates.
    written_.reserve(static_cast<size_t>(area.h) / 2 + 1);
    whole_ = true;
}

void PageScaler::scaleRow(const uint8_t* attributes, uint32_t* out) const {
    for (const Run& run : columns_) {
        const uint32_t a = colours_[attributes[run.tap.first] & 15];
        const uint32_t b = colours_[attributes[run.tap.second] & 15];
        fill(out + run.start, run.count, a == b ? a : blend(a, b, run.tap.weight));
    }
}

// A row scaled across holds one value over each run, so the runs of two rows
// blend down a run at a time.
void PageScaler::blendRows(const uint32_t* top, const uint32_t* bottom, int weight, uint32_t* out) const {
    for (const Run& run : columns_) {
        const uint32_t a = top[run.start];
        const uint32_t b = bottom[run.start];
        fill(out + run.start, run.count, a == b ? a : blend(a, b, weight));
    }
}

const std::vector<Rect>& PageScaler::draw(const Page& page, const PixelColours& colours, uint32_t border,
                                          uint8_t* pixels, int pitch) {
    written_.clear();
    const Rect& area = layout_.area;
    const bool all = whole_ || colours != colours_;
    colours_ = colours;
    bool any = false;
    for (int y = 0; y < pageHeight; ++y) {
        const uint8_t* source = &page[pixelIndex(0, y)];
        uint8_t* kept = &page_[pixelIndex(0, y)];
        changed_[y] = all || std::memcmp(source, kept, pageWidth) != 0;
        if (!changed_[y]) continue;
        any = true;
        std::memcpy(kept, source, pageWidth);
        scaleRow(kept, &across_[static_cast<size_t>(y) * area.w]);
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
        if (!changed_[tap.first] && !changed_[tap.second]) continue;
        const uint32_t* top = &across_[static_cast<size_t>(tap.first) * area.w];
        const uint32_t* bottom = &across_[static_cast<size_t>(tap.second) * area.w];
        uint32_t* out = rowAt(pixels, pitch, area.y + y) + area.x;
        if (tap.first == tap.second || tap.weight == 0) {
            std::memcpy(out, top, sizeof(uint32_t) * area.w);
        } else if (tap.weight == weightOne) {
            std::memcpy(out, bottom, sizeof(uint32_t) * area.w);
        } else {
            blendRows(top, bottom, tap.weight, out);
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
