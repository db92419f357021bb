/*
 * Checks how keys, a pad and several devices at once become a StickReading of two axes and two
 * buttons. An axis rests at 75 and is fully deflected at 0 or 150; left lowers axis0 and forward
 * lowers axis1. KeyboardStick and padReading each give one device's reading, and StickMerge folds
 * such readings into one. The tables state whole readings, so a change on one axis that leaks into
 * the other shows up.
 */
#include "hosts/common/keyboard_stick.h"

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
    struct Case { std::initializer_list<StickKey> held; StickReading reading; };
    // With forward, back and right held, the first two cancel to 75 on axis1 while right alone
    // takes axis0 to 150, so cancelling is worked out per axis.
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
    for (const Case& c : cases) {
        const StickReading r = holding(c.held).reading();
        EXPECT_EQ(r, c.reading) << int(r.axis0) << ' ' << int(r.axis1) << ' ' << r.buttonA << r.buttonC;
    }
}

TEST(KeyboardStick, ReleasingOneOfTwoOppositeArrowsLeavesTheOther) {
    KeyboardStick stick = holding({StickKey::left, StickKey::right});
    // Both keys must be remembered separately: a stick that kept only the cancelled value 75 could
    // not get back to 150 here.
    stick.set(StickKey::left, false);
    EXPECT_EQ(stick.reading().axis0, 150);
}

TEST(KeyboardStick, LosingTheFocusLetsEveryKeyGo) {
    KeyboardStick stick = holding({StickKey::left, StickKey::back, StickKey::climb, StickKey::descend});
    stick.releaseAll();
    // The default StickReading is the expected value, so its defaults have to match a stick at
    // rest with both buttons up.
    EXPECT_EQ(stick.reading(), StickReading{});
}

TEST(StickMerge, EveryDeviceCountsAndNoneLocksAnotherOut) {
    struct Case {
        const char* what;
        std::initializer_list<StickReading> devices;
        StickReading merged;
    };
    // Distance is measured from 75. For 60 and 120 that is 15 and 45, so axis0 takes 120; for 140
    // and 80 it is 65 and 5, so axis1 takes 140, from the other device. 0 and 150 are both 75
    // away, and there the order of add decides.
    const Case cases[] = {
        {"nothing connected", {}, {75, 75, false, false}},
        {"an idle pad does not hide the keyboard", {{75, 75, false, false}, {0, 150, true, false}}, {0, 150, true, false}},
        {"the keyboard at rest does not hide the pad", {{0, 150, true, false}, {75, 75, false, false}}, {0, 150, true, false}},
        {"each axis takes the reading furthest from rest", {{60, 140, false, false}, {120, 80, false, false}}, {120, 140, false, false}},
        {"a pad inside the rest band still counts", {{75, 75, false, false}, {74, 99, false, false}}, {74, 99, false, false}},
        {"equals keep the first", {{0, 75, false, false}, {150, 75, false, false}}, {0, 75, false, false}},
        {"a button is down if any device holds it", {{75, 75, true, false}, {75, 75, false, true}, {75, 75, false, false}}, {75, 75, true, true}},
    };
    for (const Case& c : cases) {
        StickMerge merge;
        for (const StickReading& device : c.devices) merge.add(device);
        EXPECT_EQ(merge.merged(), c.merged) << c.what;
    }
}

TEST(PadReading, TheDpadCountsAsTheStick) {
    struct Case { PadState pad; StickReading reading; };
    const Case cases[] = {
        {{}, {75, 75, false, false}},
        {{.stickX = 140, .stickY = 20}, {140, 20, false, false}},
        {{.left = true}, {0, 75, false, false}},
        {{.up = true, .right = true}, {150, 0, false, false}},
        {{.up = true, .down = true}, {75, 75, false, false}},
        // The D-pad is full deflection: it wins over a stick pushed part way,
        // on its own axis only.
        {{.stickX = 120, .stickY = 110, .left = true}, {0, 110, false, false}},
        {{.buttonA = true, .buttonC = true}, {75, 75, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(padReading(c.pad), c.reading);
}

TEST(PadButtonKey, StartEndsTheFlightAndAnyOtherButtonStartsIt) {
    EXPECT_EQ(padButtonKey(true), KeyText::character(' '));
    EXPECT_EQ(padButtonKey(false), KeyText::character('\r'));
}

}  // namespace
}  // namespace tarnwick
