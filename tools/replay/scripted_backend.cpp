#include "replay/scripted_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "hosts/common/flight_trace.h"
#include "replay/frame_dump.h"

namespace replay {

using namespace tarnwick;

ScriptedBackend::ScriptedBackend(const FlightScript& script, ReplayOptions options, std::FILE* traceOut)
    : input_(script), options_(std::move(options)), traceOut_(traceOut) {
#if TARNWICK_REPLAY_GIF
    if (!options_.gifPath.empty()) gif_ = std::make_unique<FlightGif>(options_.gifEvery, script.frameCount());
#endif
}

bool ScriptedBackend::startGif(std::string& error) {
#if TARNWICK_REPLAY_GIF
    if (gif_) return gif_->open(options_.gifPath, error);
#endif
    (void)error;
    return true;
}

bool ScriptedBackend::finishGif(std::string& error) {
#if TARNWICK_REPLAY_GIF
    if (gif_) return gif_->finish(error);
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
            throw std::runtime_error(std::string("cannot write the standard output: ") +
                                     std::strerror(errno ? errno : EIO));
        }
    }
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
        throw std::runtime_error(error);
    }
#endif
}

void ScriptedBackend::dump(const RasterDisplay& display) const {
    const std::string stem = frameFileStem(options_.outDir, framesShown_);
    std::string error;
    if (!writeAttributeFile(stem + ".attr", display.shown(), error)) throw std::runtime_error(error);
#if TARNWICK_REPLAY_PNG
    if (!writePagePng(stem + ".png", display.shown(), display.palette(), error)) {
        // A frame is its two files: without its picture, its .attr goes too.
        std::remove((stem + ".attr").c_str());
        throw std::runtime_error(error);
    }
#endif
}

}  // namespace replay
