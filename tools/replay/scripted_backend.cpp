#include "replay/scripted_backend.h"

#include <cinttypes>
#include <stdexcept>

#include "replay/frame_dump.h"

namespace replay {

using namespace tarnwick;

ScriptedBackend::ScriptedBackend(const ReplayScript& script, ReplayOptions options,
                                 std::FILE* traceOut)
    : script_(script), options_(std::move(options)), traceOut_(traceOut), cursor_(script) {}

void ScriptedBackend::pumpKeys(KeyQueue& queue) {
    if (!titleKeyGiven_) {
        titleKeyGiven_ = true;
        queue.push(KeyText::character('\r'));
        return;
    }
    // Frame k's key poll comes right before its controls: load frame k's
    // input and tick the button poll once, so the latches hold exactly the
    // buttons the script gives for this frame.
    if (framesShown_ == 0 || cursor_.framesDone() >= framesShown_) return;
    input_ = cursor_.next();
    if (program_) program_->joystick.pollButtons();
    if (cursor_.framesDone() == script_.frameCount) queue.push(KeyText::character(' '));
}

void ScriptedBackend::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    readings = {input_.axis0, input_.axis1, 0, 0};
}

bool ScriptedBackend::buttonDown(int button) {
    if (button == 0) return input_.buttonA;
    if (button == 1) return input_.buttonC;
    return false;
}

void ScriptedBackend::pageShown(const RasterDisplay& display) {
    ++framesShown_;
    if (options_.trace) trace();
    while (nextDump_ < options_.dumpFrames.size() && options_.dumpFrames[nextDump_] < framesShown_) {
        ++nextDump_;
    }
    if (nextDump_ < options_.dumpFrames.size() && options_.dumpFrames[nextDump_] == framesShown_) {
        dump(display);
        ++nextDump_;
    }
}

void ScriptedBackend::trace() const {
    if (!program_ || !traceOut_) return;
    const FlightState& f = program_->flight;
    std::fprintf(traceOut_, "%" PRId64 " %d %d %d %d %d %d %d %d %d %d\n", framesShown_, f.posX,
                 f.posY, f.posZ, f.heading, f.turnRate, f.speed, f.climbRate, f.bankAngle,
                 f.pitchAngle, program_->frame.visibleFaceCount);
}

void ScriptedBackend::dump(const RasterDisplay& display) const {
    const std::string stem = frameFileStem(options_.outDir, framesShown_);
    std::string error;
    if (!writeAttributeFile(stem + ".attr", display.shown(), error)) throw std::runtime_error(error);
#if TARNWICK_REPLAY_PNG
    if (!writePagePng(stem + ".png", display.shown(), display.palette(), error)) {
        throw std::runtime_error(error);
    }
#endif
}

}  // namespace replay
