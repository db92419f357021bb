#include "hosts/web/button_latch.h"

#include <gtest/gtest.h>

namespace tarnwick::web {
namespace {

constexpr StickReading rest{};
constexpr StickReading holdingA{stickRest, stickRest, true, false};
constexpr StickReading holdingC{stickRest, stickRest, false, true};

TEST(ButtonLatch, APressBetweenTwoTicksIsDownAtTheNextTickOnly) {
    ButtonLatch latch;
    latch.see(rest);
    latch.see(holdingA);  // pressed at a frame's look, released by the next
    latch.see(rest);
    EXPECT_TRUE(latch.take(0));
    EXPECT_FALSE(latch.take(1));  // C was never down
    latch.see(rest);
    EXPECT_FALSE(latch.take(0));  // taken once: the next tick finds it up
}

TEST(ButtonLatch, AHeldButtonIsDownAtEveryTickAndTheButtonsAreKeptApart) {
    ButtonLatch latch;
    for (int tick = 0; tick < 3; ++tick) {
        latch.see(holdingC);
        EXPECT_FALSE(latch.take(0));
        EXPECT_TRUE(latch.take(1));
    }
    latch.see(holdingA);
    latch.see(holdingC);
    EXPECT_TRUE(latch.take(0));
    EXPECT_TRUE(latch.take(1));
}

}  // namespace
}  // namespace tarnwick::web
