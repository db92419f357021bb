#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "display/raster_display.h"
#include "hosts/native/atomic_file.h"

// Whether this build writes videos (libvpx). The browser build of the tool
// has no libvpx and offers no --video.
#ifndef TARNWICK_REPLAY_VIDEO
#define TARNWICK_REPLAY_VIDEO 1
#endif

#if TARNWICK_REPLAY_VIDEO

namespace tarnwick::replay {

constexpr int videoScaleMax = 16;

// A flight as a WebM video: every frame, at the flight's own rate, each
// page scaled by a whole number (every pixel a square of scale x scale).
//
// It is VP9 in lossless mode, profile 1, 4:4:4, with the colour space
// sRGB: the three planes hold green, blue and red themselves, with no
// matrix and no subsampling, so every decoded pixel is the page's colour
// exactly.
//
// The file appears whole or not at all: the encoded frames are kept in
// memory and written out, then put in place, only by finish. "-" is the
// standard output, written at finish.
class FlightVideo {
public:
    FlightVideo(int scale, int framesPerSecond);
    ~FlightVideo();
    FlightVideo(const FlightVideo&) = delete;
    FlightVideo& operator=(const FlightVideo&) = delete;

    // Starts the encoder and the file that will become path (or takes
    // out); false with a reason naming it.
    bool open(const std::string& path, std::FILE* out, std::string& error);
    // Encodes the next frame as shown. False with a reason.
    bool add(const Page& page, const Palette& palette, std::string& error);
    // Encodes what the encoder holds back, writes the file and puts it in
    // place.
    bool finish(std::string& error);

private:
    struct Encoder;

    int drain();
    bool encoderFailed(std::string& error);

    int scale_;
    int framesPerSecond_;
    std::string path_;
    std::FILE* out_ = nullptr;  // the standard output, for "-"
    AtomicFile file_;
    std::unique_ptr<Encoder> encoder_;
    int64_t frames_ = 0;
};

}  // namespace tarnwick::replay

#endif
