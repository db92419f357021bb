/*
 * Turns a scripted flight into records of what it shows. Each page swap advances a frame count,
 * and that count picks the trace line, the frame dump and the GIF frame for the page, while the
 * video takes each page. Call attach first, or no trace is written; start the moving pictures
 * before the first page and finish them after the last. A write that fails during a page ends the
 * flight by an exception, whereas starting, finishing and syncing report false with a reason.
 */
#include "replay/scripted_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "hosts/recording/flight_trace.h"
#include "replay/frame_dump.h"

namespace tarnwick::replay {

ScriptedBackend::ScriptedBackend(const FlightScript& script, ReplayOptions options, std::FILE* traceOut,
                                 int framesPerSecond)
    : input_(script), options_(std::move(options)), traceOut_(traceOut) {
#if TARNWICK_REPLAY_GIF
    // Tests options_, not options, which has been moved from by now. Without a path gif_ stays
    // null, and the later steps pass it by.
    if (!options_.gifPath.empty()) gif_ = std::make_unique<FlightGif>(options_.gifEvery, script.frameCount());
#endif
#if TARNWICK_REPLAY_VIDEO
    if (!options_.videoPath.empty()) video_ = std::make_unique<FlightVideo>(options_.videoScale, framesPerSecond);
#else
    (void)framesPerSecond;
#endif
}

bool ScriptedBackend::startMovingPictures(std::string& error) {
#if TARNWICK_REPLAY_GIF
    if (gif_ && !gif_->open(options_.gifPath, error)) return false;
#endif
#if TARNWICK_REPLAY_VIDEO
    if (video_ && !video_->open(options_.videoPath, traceOut_, error)) return false;
#endif
    (void)error;
    return true;
}

bool ScriptedBackend::finishMovingPictures(std::string& error) {
#if TARNWICK_REPLAY_GIF
    if (gif_ && !gif_->finish(error)) return false;
#endif
#if TARNWICK_REPLAY_VIDEO
    if (video_ && !video_->finish(error)) return false;
#endif
    (void)error;
    return true;
}

void ScriptedBackend::attach(Program& program) {
    program_ = &program;
    input_.attach(program.joystick);
}

void ScriptedBackend::pageShown(const RasterDisplay& display) {
    ++framesShown_;
    if (options_.trace && program_ && traceOut_) {
        const TraceLine line = traceLine(framesShown_, program_->flight, program_->frame.visibleFaceCount);
        // Stop at the first write that fails (a full disk, a closed pipe)
        // rather than fly on with the trace lost.
        if (std::fprintf(traceOut_, "%.*s\n", line.length, line.text.data()) < 0 || std::ferror(traceOut_)) {
            // ferror can be set while errno is 0; EIO then keeps the message from naming a
            // success.
            fail(std::string("cannot write the standard output: ") + std::strerror(errno ? errno : EIO));
        }
    }
    // Entries already passed are skipped, or one of them would block those behind it. With 3, 3, 5
    // in the list, frame 3 is dumped once, frame 4 skips the second 3, and frame 5 is dumped. This
    // relies on ascending order.
    while (nextDump_ < options_.dumpFrames.size() && options_.dumpFrames[nextDump_] < framesShown_) {
        ++nextDump_;
    }
    if (nextDump_ < options_.dumpFrames.size() && options_.dumpFrames[nextDump_] == framesShown_) {
        dump(display);
        ++nextDump_;
    }
#if TARNWICK_REPLAY_GIF
    std::string error;
    if (gif_ && gif_->takes(framesShown_) && !gif_->add(framesShown_, display.shown(), display.palette(), error)) {
        fail(error);
    }
#endif
#if TARNWICK_REPLAY_VIDEO
    if (video_ && !video_->add(display.shown(), display.palette(), error)) fail(error);
#endif
}

void ScriptedBackend::dump(const RasterDisplay& display) {
    std::string error;
    if (!writeFrame(frameFileStem(options_.outDir, framesShown_), display.shown(), display.palette(), error)) {
        fail(error);
    }
    dumped_ = true;
}

bool ScriptedBackend::syncDumps(std::string& error) { return !dumped_ || syncFrames(options_.outDir, error); }

void ScriptedBackend::fail(const std::string& error) {
    // The frames dumped before are kept, so they reach the disk too.
    std::string ignored;
    // A failure of the sync is dropped, so the error thrown is the one that ended the flight.
    syncDumps(ignored);
    throw std::runtime_error(error);
}

}  // namespace tarnwick::replay
