/*
 * Checks how the readings of several devices become one, and how a gamepad's state becomes a
 * reading or a typed key. padReading gives a StickReading, the type StickMerge takes from each
 * device, so pads and keyboards merge by the same rules. Axes run from 0 to 150 and rest at 75.
 */
#include "hosts/shared/stick_readings.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tarnwick {
namespace {

TEST(StickMerge, EveryDeviceCountsAndNoneLocksAnotherOut) {
    struct Case {
        const char* what;
        std::initializer_list<StickReading> devices;
        // Each axis is chosen on its own, so the result can mix devices: of {60, 140} and {120,
        // 80}, axis 0 takes 120 (45 from rest against 15) and axis 1 takes 140 (65 against 5).
        StickReading merged;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing connected", {}, {75, 75, false, false}},
        {"an idle pad does not hide the keyboard", {{75, 75, false, false}, {0, 150, true, false}}, {0, 150, true, false}},
        {"the keyboard at rest does not hide the pad", {{0, 150, true, false}, {75, 75, false, false}}, {0, 150, true, false}},
        {"each axis takes the reading furthest from rest", {{60, 140, false, false}, {120, 80, false, false}}, {120, 140, false, false}},
        {"a pad inside the rest band still counts", {{75, 75, false, false}, {74, 99, false, false}}, {74, 99, false, false}},
        {"equals keep the first", {{0, 75, false, false}, {150, 75, false, false}}, {0, 75, false, false}},
        {"a button is down if any device holds it", {{75, 75, true, false}, {75, 75, false, true}, {75, 75, false, false}}, {75, 75, true, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Readings accumulate, so each case needs a fresh merge. The order of adding settles ties:
        // 0 and 150 both lie 75 from rest, and the first one stays.
        StickMerge merge;
        for (const StickReading& device : c.devices) merge.add(device);
        EXPECT_EQ(merge.merged(), c.merged) << c.what;
    }
}

TEST(PadReading, TheDpadCountsAsTheStick) {
    struct Case {
        // Fields a case leaves out keep their defaults, which read as a pad at rest with no button
        // down.
        PadState pad;
        StickReading reading;
    };
    // clang-format off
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
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(padReading(c.pad), c.reading);
}

TEST(PadButtonKey, StartEndsTheFlightAndAnyOtherButtonStartsIt) {
    // True stands for the Start button, which types a space; the other buttons type a carriage
    // return, the same text as Enter.
    EXPECT_EQ(padButtonKey(true), KeyText::character(' '));
    EXPECT_EQ(padButtonKey(false), KeyText::character('\r'));
}

}  // namespace
}  // namespace tarnwick
