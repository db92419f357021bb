/*
 * Presses and releases keys on a KeyboardStick and compares the reading that results. Each axis
 * runs from 0 to 150 and rests at 75: left and forward go to 0, right and back to 150. The keys
 * still held decide the reading, so letting go of one of two opposite arrows swings the axis fully
 * to the other.
 */
#include "hosts/shared/keyboard_stick.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tarnwick {
namespace {

KeyboardStick holding(std::initializer_list<StickKey> keys) {
    KeyboardStick stick;
    for (StickKey key : keys) stick.set(key, true);
    return stick;
}

TEST(KeyboardStick, ArrowsHoldFullDeflectionAndOppositeArrowsCancel) {
    using enum StickKey;
    struct Case {
        std::initializer_list<StickKey> held;
        // In order: axis 0, axis 1, button A, button C. Climb holds A and descend holds C.
        StickReading reading;
    };
    // clang-format off
    const Case cases[] = {
        {{}, {75, 75, false, false}},
        {{left}, {0, 75, false, false}},
        {{right}, {150, 75, false, false}},
        {{forward}, {75, 0, false, false}},
        {{back}, {75, 150, false, false}},
        {{left, right}, {75, 75, false, false}},
        {{forward, back, right}, {150, 75, false, false}},
        {{left, back, climb}, {0, 150, true, false}},
        {{climb, descend}, {75, 75, true, true}},  // both buttons may be down
    };
    // clang-format on
    for (const Case& c : cases) {
        const StickReading r = holding(c.held).reading();
        EXPECT_EQ(r, c.reading) << int(r.axis0) << ' ' << int(r.axis1) << ' ' << r.buttonA << r.buttonC;
    }
}

TEST(KeyboardStick, ReleasingOneOfTwoOppositeArrowsLeavesTheOther) {
    KeyboardStick stick = holding({StickKey::left, StickKey::right});
    stick.set(StickKey::left, false);
    EXPECT_EQ(stick.reading().axis0, 150);
}

TEST(KeyboardStick, LosingTheFocusLetsEveryKeyGo) {
    KeyboardStick stick = holding({StickKey::left, StickKey::back, StickKey::climb, StickKey::descend});
    // Without this a key let go while another window has the focus could stay held, as its release
    // may not reach the program.
    stick.releaseAll();
    EXPECT_EQ(stick.reading(), StickReading{});
}

}  // namespace
}  // namespace tarnwick
