#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/raster_display.h"
#include "hosts/native/atomic_file.h"
#include "hosts/shared/page_colours.h"

// Whether this build writes animated GIFs (giflib). The browser build of
// the tool has no giflib and offers no --gif.
#ifndef TARNWICK_REPLAY_GIF
#define TARNWICK_REPLAY_GIF 1
#endif

#if TARNWICK_REPLAY_GIF

struct GifFileType;

namespace tarnwick::replay {

constexpr int gifEveryDefault = 2;
constexpr int gifEveryMax = 1000;

// The hundredths of a second from the start of frame 1 to the start of
// frame `frame` at 60 frames a second, rounded to the nearest. A picture's
// delay is the difference of two of these, so the rounding never adds up.
int64_t gifTimeAt(int64_t frame);
// The shortest delay written: browsers show a shorter one much slower.
constexpr int gifMinimumDelay = 2;

// A flight as a looping animated GIF, written as it is flown.
//
// Frames 1, 1+K, 1+2K, ... and the flight's last frame are taken. Each is
// on view until the next one taken, the last for one frame, so the picture
// lasts as long as the flight (at least 2 hundredths a picture). A picture
// holds only the rectangle of pixels whose colour differs from the one
// taken before (the first is the whole page, and the rest stays in place);
// a taken frame that changes nothing adds its time to the picture before.
// Every pixel is an index 0 to 15, its attribute: the colour table is the
// 16 attributes through the palette, so nothing is dithered. The global
// table is the first frame's; a picture whose palette gives other colours
// carries a local table of its own.
//
// The file appears whole or not at all (AtomicFile): only finish puts it
// in place.
class FlightGif {
public:
    FlightGif(int every, int64_t lastFrame);
    ~FlightGif();
    FlightGif(const FlightGif&) = delete;
    FlightGif& operator=(const FlightGif&) = delete;

    // Starts the file that will become path; false with a reason naming it.
    bool open(const std::string& path, std::string& error);
    // Whether frame (counted from 1) goes into the picture.
    bool takes(int64_t frame) const;
    // Adds a taken frame as shown; frames come in order. False with a
    // reason when the file could not take it.
    bool add(int64_t frame, const Page& page, const Palette& palette, std::string& error);
    // Writes the last picture and the end, and puts the file in place.
    bool finish(std::string& error);

private:
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };

    bool writeHeader(const AttributeColours& colours, std::string& error);
    bool writePending(int64_t endFrame, std::string& error);
    bool writeImage(int delay, const Rect& rect, std::string& error);
    bool failed(std::string& error);
    void close();

    int every_;
    int64_t lastFrame_;
    std::string path_;
    AtomicFile file_;
    GifFileType* gif_ = nullptr;
    AttributeColours globalColours_{};

    // The frame waiting for its delay (known only when the next change
    // comes): what the picture shows once it is written.
    std::unique_ptr<Page> pending_;
    AttributeColours pendingColours_{};
    Rect pendingRect_;
    int64_t pendingFrame_ = 0;
    bool havePending_ = false;
    int64_t timeWritten_ = 0;  // hundredths of a second in the delays so far
};

}  // namespace tarnwick::replay

#endif
