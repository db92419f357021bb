#pragma once

#include <cstdint>

namespace tarnwick {

// Times in nanoseconds of a monotonic clock.
using Nanoseconds = int64_t;

constexpr int defaultFramesPerSecond = 60;
constexpr int maxFramesPerSecond = 1000;

// The clock a host paces its frames by. Tests give it a simulated one.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual Nanoseconds now() = 0;
    // Sleeps (never spins) until the given time; returns at once if it has
    // passed.
    virtual void sleepUntil(Nanoseconds time) = 0;
};

// The clock behind the frame rate. Motion is counted per frame, so the
// frames must come at a fixed rate whatever the display does: frame k of
// the schedule is shown no earlier than k/N seconds after its first frame.
// A frame a little late is made up by showing the next ones as soon as they
// are due, never closer together than half a frame; a program that falls
// more than lagLimit frames behind (a dragged window, a sleeping machine, a
// hidden tab) starts the schedule again from the frame now being shown,
// with no catching up.
//
// N = 0 paces nothing: every frame is shown the moment it is drawn.
class FramePacer {
public:
    static constexpr int64_t lagLimit = 4;

    explicit FramePacer(int framesPerSecond = defaultFramesPerSecond);

    bool paced() const { return rate_ > 0; }
    int framesPerSecond() const { return rate_; }
    Nanoseconds period() const;

    // When the next frame is due on the schedule, given the time now. The
    // first frame, and the first after a restart, is due now.
    Nanoseconds due(Nanoseconds now);
    // The earliest time the next frame may be shown: when it is due, and
    // at least half a frame after the frame before.
    Nanoseconds showTime(Nanoseconds now);
    // Sleeps on the clock until the next frame may be shown.
    void waitToShow(FrameClock& clock);
    // For a host that draws in the display's own frame callbacks (a
    // browser's animation frames): whether the next frame's time has come at
    // the callback for time now, given the time since the callback before.
    // A frame due less than half an interval ahead is taken now, since the
    // picture drawn now appears at the next refresh, not before.
    bool dueAtCallback(Nanoseconds now, Nanoseconds interval);
    // The next frame has been shown at the given time.
    void shown(Nanoseconds at);

private:
    Nanoseconds scheduled(int64_t frame) const;

    int rate_;
    bool started_ = false;
    Nanoseconds origin_ = 0;
    int64_t frame_ = 0;  // frames shown since origin_
    bool anyShown_ = false;
    Nanoseconds lastShown_ = 0;
};

}  // namespace tarnwick
