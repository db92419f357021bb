#include "replay/flight_gif.h"

#if TARNWICK_REPLAY_GIF

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "hosts/shared/printable_text.h"

namespace tarnwick::replay {

namespace {

constexpr int maxDelay = 65535;  // the delay field is 16 bits

// giflib's writes go to the AtomicFile behind the GIF.
int writeToFile(GifFileType* gif, const GifByteType* data, int length) {
    auto* file = static_cast<AtomicFile*>(gif->UserData);
    return length >= 0 && file->write(data, static_cast<size_t>(length)) ? length : 0;
}

// The 16 attributes' colours as a giflib colour map; null when giflib has
// no memory for it.
ColorMapObject* colourMap(const AttributeColours& colours) {
    std::array<GifColorType, attributeCount> entries{};
    for (int a = 0; a < attributeCount; ++a) {
        entries[a].Red = static_cast<GifByteType>(colours[a] >> 16);
        entries[a].Green = static_cast<GifByteType>(colours[a] >> 8);
        entries[a].Blue = static_cast<GifByteType>(colours[a]);
    }
    return GifMakeMapObject(attributeCount, entries.data());
}

// giflib's words for one of its errors; its own allocations that fail
// leave no code.
std::string gifReason(int code) {
    const char* text = code != E_GIF_SUCCEEDED ? GifErrorString(code) : nullptr;
    return text ? text : std::strerror(ENOMEM);
}

}  // namespace

int64_t gifTimeAt(int64_t frame) { return ((frame - 1) * 100 + 30) / 60; }

FlightGif::FlightGif(int every, int64_t lastFrame) : every_(every), lastFrame_(lastFrame) {}

FlightGif::~FlightGif() { close(); }

void FlightGif::close() {
    if (gif_) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
}

bool FlightGif::open(const std::string& path, std::string& error) {
    path_ = path;
    if (!file_.open(path, error)) return false;
    int code = 0;
    gif_ = EGifOpen(&file_, writeToFile, &code);
    if (!gif_) {
        file_.discard();
        error = "cannot write " + printable(path_) + ": " + gifReason(code);
        return false;
    }
    EGifSetGifVersion(gif_, true);
    pending_ = std::make_unique<Page>();
    return true;
}

bool FlightGif::takes(int64_t frame) const { return (frame - 1) % every_ == 0 || frame == lastFrame_; }

// A write that failed is reported by the file, with its reason (a full
// disk, a file too large); anything else by giflib. Either way nothing is
// left behind.
bool FlightGif::failed(std::string& error) {
    const int code = gif_ ? gif_->Error : E_GIF_ERR_NOT_WRITEABLE;
    close();
    if (file_.writeFailed()) {
        file_.commit(AtomicFile::Placement::Replace, error);  // refused, with the reason
        return false;
    }
    file_.discard();
    error = "cannot write " + printable(path_) + ": " + gifReason(code);
    return false;
}

bool FlightGif::writeHeader(const AttributeColours& colours, std::string& error) {
    globalColours_ = colours;
    ColorMapObject* map = colourMap(colours);
    const bool ok = map && EGifPutScreenDesc(gif_, pageWidth, pageHeight, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok) return failed(error);
    // Loop for ever: the application extension browsers read for it, with
    // a count of 0.
    static const char netscape[] = "NETSCAPE2.0";
    static const GifByteType forever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, netscape) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof forever, forever) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK) {
        return failed(error);
    }
    return true;
}

bool FlightGif::add(int64_t frame, const Page& page, const Palette& palette, std::string& error) {
    if (!gif_) return failed(error);
    const AttributeColours colours = attributeColours(palette);
    Rect rect{0, 0, pageWidth, pageHeight};
    if (!havePending_) {
        if (!writeHeader(colours, error)) return false;
    } else {
        // The rectangle around every pixel whose colour changes from the
        // pending picture's. Under the same palette a row of the same
        // attributes has the same colours, and is passed over whole.
        const bool samePalette = colours == pendingColours_;
        int left = pageWidth, right = -1, top = pageHeight, bottom = -1;
        for (int y = 0; y < pageHeight; ++y) {
            const uint8_t* now = &page[static_cast<size_t>(y) * pageWidth];
            const uint8_t* before = &(*pending_)[static_cast<size_t>(y) * pageWidth];
            if (samePalette && std::memcmp(now, before, pageWidth) == 0) continue;
            for (int x = 0; x < pageWidth; ++x) {
                if (colours[now[x]] == pendingColours_[before[x]]) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
        if (bottom < 0) return true;  // nothing changed: the picture before stays longer
        rect = {left, top, right - left + 1, bottom - top + 1};
        if (!writePending(frame, error)) return false;
    }
    *pending_ = page;
    pendingColours_ = colours;
    pendingRect_ = rect;
    pendingFrame_ = frame;
    havePending_ = true;
    return true;
}

// The pending picture, on view until endFrame starts.
bool FlightGif::writePending(int64_t endFrame, std::string& error) {
    int64_t delay = std::max<int64_t>(gifMinimumDelay, gifTimeAt(endFrame) - timeWritten_);
    timeWritten_ += delay;
    if (!writeImage(static_cast<int>(std::min<int64_t>(delay, maxDelay)), pendingRect_, error)) return false;
    // A still longer than the delay field holds goes on in single pixels
    // that change nothing.
    for (delay -= maxDelay; delay > 0; delay -= maxDelay) {
        if (!writeImage(static_cast<int>(std::min<int64_t>(delay, maxDelay)), Rect{0, 0, 1, 1}, error)) return false;
    }
    return true;
}

bool FlightGif::writeImage(int delay, const Rect& rect, std::string& error) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::max(delay, gifMinimumDelay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK) return failed(error);

    ColorMapObject* local = nullptr;
    if (pendingColours_ != globalColours_) {
        local = colourMap(pendingColours_);
        if (!local) return failed(error);
    } else if (gif_->Image.ColorMap) {
        // giflib keeps a copy of the last image's local table and, when the
        // next image has none, forgets it without freeing it.
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    const bool described = EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, local) == GIF_OK;
    GifFreeMapObject(local);
    if (!described) return failed(error);
    std::array<GifPixelType, pageWidth> line{};
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        std::copy_n(pending_->begin() + pixelIndex(rect.left, y), rect.width, line.begin());
        if (EGifPutLine(gif_, line.data(), rect.width) != GIF_OK) return failed(error);
    }
    return true;
}

bool FlightGif::finish(std::string& error) {
    if (!gif_) return failed(error);
    // The last picture is on view for its own frames, up to the flight's end.
    if (havePending_ && !writePending(lastFrame_ + 1, error)) return false;
    int code = 0;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    gif_ = nullptr;
    if (!closed && !file_.writeFailed()) {
        file_.discard();
        error = "cannot write " + printable(path_) + ": " + gifReason(code);
        return false;
    }
    return file_.commit(AtomicFile::Placement::Replace, error);
}

}  // namespace tarnwick::replay

#endif
