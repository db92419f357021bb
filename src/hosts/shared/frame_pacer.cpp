/*
 * Works out when each frame may be shown from a start time and a count of frames since. A host
 * asks for the time, or waits for it, then calls shown, which moves the schedule on by one;
 * without that call the same frame stays due.
 */
#include "hosts/shared/frame_pacer.h"

#include <algorithm>

namespace tarnwick {

namespace {

constexpr Nanoseconds second = 1'000'000'000;

}  // namespace

FramePacer::FramePacer(int framesPerSecond) : rate_(std::clamp(framesPerSecond, 0, maxFramesPerSecond)) {}

Nanoseconds FramePacer::period() const { return rate_ > 0 ? second / rate_ : 0; }

// Frame times come from the frame count, not from adding up a rounded
// period, so the schedule never drifts: 60 frames take one second exactly.
Nanoseconds FramePacer::scheduled(int64_t frame) const {
    // Whole seconds are split off to keep the product small. At 60 a second, frame 90 is 1 s plus
    // 30 * 1 s / 60, so 1.5 s after origin_.
    return origin_ + frame / rate_ * second + frame % rate_ * second / rate_;
}

Nanoseconds FramePacer::due(Nanoseconds now) {
    if (!paced()) return now;
    if (started_ && now - scheduled(frame_) > lagLimit * period()) started_ = false;
    if (!started_) {
        started_ = true;
        origin_ = now;
        frame_ = 0;
    }
    return scheduled(frame_);
}

Nanoseconds FramePacer::showTime(Nanoseconds now) {
    const Nanoseconds at = due(now);
    if (!paced() || !anyShown_) return at;
    return std::max(at, lastShown_ + period() / 2);
}

void FramePacer::waitToShow(FrameClock& clock) {
    if (!paced()) return;
    clock.sleepUntil(showTime(clock.now()));
}

bool FramePacer::dueAtCallback(Nanoseconds now, Nanoseconds interval) {
    if (!paced()) return true;
    // The clamp keeps a long gap between callbacks from letting a frame through more than half a
    // period early.
    const Nanoseconds slack = std::clamp<Nanoseconds>(interval, 0, period()) / 2;
    return due(now) <= now + slack;
}

void FramePacer::shown(Nanoseconds at) {
    anyShown_ = true;
    lastShown_ = at;
    if (paced() && started_) ++frame_;
}

}  // namespace tarnwick
