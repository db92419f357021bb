#include "hosts/shared/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarnwick {
namespace {

constexpr Nanoseconds ms = 1'000'000;
constexpr Nanoseconds second = 1000 * ms;

class SimulatedClock final : public FrameClock {
public:
    Nanoseconds now() override { return time; }
    void sleepUntil(Nanoseconds until) override {
        if (until > time) {
            sleptFor += until - time;
            time = until;
        }
    }
    Nanoseconds time = 5 * second;  // not zero: the schedule must not assume it
    Nanoseconds sleptFor = 0;
};

// A desktop host's loop on a simulated display: draw the frame, wait for
// its time, present it. With vertical sync the present blocks until the
// next refresh, and that refresh is when the frame appears.
struct Display {
    int refreshHz;  // 0: no vertical sync, a present shows at once
};

struct Flown {
    std::vector<Nanoseconds> visible;  // when each frame appeared
    Nanoseconds start = 0;             // when the first frame was ready
    Nanoseconds slept = 0;
};

Flown fly(int fps, Display display, int frames, const std::function<Nanoseconds(int)>& drawTime) {
    SimulatedClock clock;
    FramePacer pacer(fps);
    Flown run;
    for (int k = 0; k < frames; ++k) {
        clock.time += drawTime(k);
        if (k == 0) run.start = clock.time;
        pacer.waitToShow(clock);
        if (display.refreshHz > 0) {
            // Refreshes fall at whole multiples of the refresh period.
            const Nanoseconds refresh = second / display.refreshHz;
            clock.time = (clock.time + refresh - 1) / refresh * refresh;
        }
        run.visible.push_back(clock.time);
        pacer.shown(clock.time);
    }
    run.slept = clock.sleptFor;
    return run;
}

Nanoseconds smallestGap(const std::vector<Nanoseconds>& times, size_t from = 1) {
    Nanoseconds gap = INT64_MAX;
    for (size_t i = std::max<size_t>(from, 1); i < times.size(); ++i) gap = std::min(gap, times[i] - times[i - 1]);
    return gap;
}

struct DisplayCase {
    const char* name;
    int refreshHz;
};

// clang-format off
constexpr DisplayCase displays[] = {
    {"60 Hz", 60}, {"75 Hz", 75}, {"120 Hz", 120},
    {"144 Hz", 144}, {"240 Hz", 240}, {"no vertical sync", 0},
};
// clang-format on

TEST(FramePacer, SixtyFramesASecondWhateverTheDisplay) {
    for (const DisplayCase& d : displays) {
        SCOPED_TRACE(d.name);
        const Flown run = fly(60, {d.refreshHz}, 601, [](int) { return 2 * ms; });
        const Nanoseconds first = run.start;
        // Ten seconds for 600 frames, within one refresh.
        const Nanoseconds span = run.visible.back() - first;
        EXPECT_NEAR(static_cast<double>(span), 10.0 * second, 17.0 * ms);
        for (size_t k = 0; k < run.visible.size(); ++k) {
            // Never early: frame k is shown no sooner than k/60 s in.
            ASSERT_GE(run.visible[k] - first, static_cast<Nanoseconds>(k) * second / 60) << "frame " << k;
            // And never more than a refresh late (two at 60 Hz, where the
            // frame may just miss the refresh it was due at).
            ASSERT_LE(run.visible[k] - first - static_cast<Nanoseconds>(k) * second / 60, 34 * ms);
        }
        // One frame per refresh at most: no bursts.
        EXPECT_GE(smallestGap(run.visible), second / 60 / 2);
        // Without a refresh to block on, the pacer's own sleep is the wait.
        if (d.refreshHz == 0) {
            EXPECT_GT(run.slept, 8 * second);
        }
    }
}

TEST(FramePacer, KeepsTheRateOnADisplaySlightlySlowerThanTheFrames) {
    // A 59.94 Hz display with vertical sync: the frames fall behind a
    // little each time, and the schedule restarts before they lag by more
    // than a few frames, so the flight keeps the display's pace without a
    // burst to catch up.
    SimulatedClock clock;
    FramePacer pacer(60);
    std::vector<Nanoseconds> visible;
    const Nanoseconds refresh = second * 1001 / 60000;
    for (int k = 0; k < 3000; ++k) {
        clock.time += 1 * ms;
        pacer.waitToShow(clock);
        clock.time = (clock.time + refresh - 1) / refresh * refresh;
        visible.push_back(clock.time);
        pacer.shown(clock.time);
    }
    EXPECT_GE(smallestGap(visible), refresh);
    EXPECT_NEAR(static_cast<double>(visible.back() - visible.front()) / 2999, static_cast<double>(refresh), 0.01 * ms);
}

TEST(FramePacer, OtherRatesKeepTheirOwnSchedule) {
    for (const int fps : {1, 30, 75, 144, 1000}) {
        SCOPED_TRACE(fps);
        const Flown run = fly(fps, {0}, fps + 1, [](int) { return 0; });
        EXPECT_EQ(run.visible.back() - run.visible.front(), second);
    }
}

TEST(FramePacer, ALateFrameIsMadeUpWithoutABurst) {
    // Frame 100 takes two and a half frames to draw.
    const Flown run = fly(60, {0}, 400, [](int k) { return k == 100 ? 42 * ms : 1 * ms; });
    const Nanoseconds first = run.visible.front();
    // The frames after it are shown as soon as they may, half a frame
    // apart, until they are back on the schedule.
    EXPECT_GE(smallestGap(run.visible), second / 120);
    EXPECT_EQ(run.visible[300] - first, 300 * second / 60);
    EXPECT_EQ(run.visible.back() - first, 399 * second / 60);
}

TEST(FramePacer, ALongStallStartsTheClockAgainWithoutCatchingUp) {
    // The machine sleeps for three seconds at frame 100.
    const Flown run = fly(60, {0}, 400, [](int k) { return k == 100 ? 3 * second : 1 * ms; });
    // From the stall on, one frame each 1/60 s again: nothing is made up.
    for (size_t k = 101; k < run.visible.size(); ++k) {
        ASSERT_NEAR(static_cast<double>(run.visible[k] - run.visible[k - 1]), static_cast<double>(second / 60), 1)
            << "frame " << k;
    }
}

TEST(FramePacer, RateZeroShowsEveryFrameTheMomentItIsDrawn) {
    const Flown run = fly(0, {0}, 100, [](int) { return 3 * ms; });
    EXPECT_EQ(run.slept, 0);
    EXPECT_EQ(smallestGap(run.visible), 3 * ms);
}

// A browser host: the display calls back at each of its refreshes, with
// some jitter, and the program runs every frame whose time has come; only
// the last frame run in a callback is seen.
struct CallbackCase {
    const char* name;
    Nanoseconds interval;
    Nanoseconds jitter;  // alternately early and late by this much
    double framesPerSecondSeen;
};

// clang-format off
constexpr CallbackCase callbackCases[] = {
    {"60 Hz with jitter", second / 60, ms / 2, 60.0},
    {"144 Hz", second / 144, 0, 60.0},
    {"240 Hz", second / 240, 0, 60.0},
    {"frame-rate limit off", 2 * ms, 0, 60.0},
    {"throttled to 30 Hz", second / 30, 0, 30.0},
};
// clang-format on

TEST(FramePacer, AnimationFrameCallbacksRunSixtyFramesASecond) {
    for (const CallbackCase& c : callbackCases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(60);
        int64_t framesRun = 0;
        int callbacksWithAFrame = 0;
        int mostInOneCallback = 0;
        Nanoseconds previous = 0;
        const Nanoseconds start = 7 * second;
        for (int i = 0; start + i * c.interval < start + 10 * second; ++i) {
            const Nanoseconds now = start + i * c.interval + (i % 2 ? c.jitter : -c.jitter);
            int run = 0;
            while (pacer.dueAtCallback(now, i == 0 ? 0 : now - previous)) {
                pacer.shown(now);
                ++run;
                ++framesRun;
                ASSERT_LE(run, 3);
            }
            callbacksWithAFrame += run > 0;
            mostInOneCallback = std::max(mostInOneCallback, run);
            previous = now;
        }
        EXPECT_NEAR(static_cast<double>(framesRun), 600.0, 2.0);
        EXPECT_NEAR(callbacksWithAFrame, c.framesPerSecondSeen * 10, 2.0);
    }
}

TEST(FramePacer, AHiddenTabPausesTheFlightAndItGoesOnWhereItWas) {
    FramePacer pacer(60);
    const Nanoseconds interval = second / 60;
    Nanoseconds now = 0;
    int64_t frames = 0;
    for (int i = 0; i < 60; ++i, now += interval) {
        while (pacer.dueAtCallback(now, interval)) {
            pacer.shown(now);
            ++frames;
        }
    }
    EXPECT_EQ(frames, 60);
    // No callbacks for a minute, then one frame at the first callback back.
    now += 60 * second;
    int run = 0;
    while (pacer.dueAtCallback(now, 60 * second)) {
        pacer.shown(now);
        ++run;
    }
    EXPECT_EQ(run, 1);
}

}  // namespace
}  // namespace tarnwick
