#include "hosts/web/browser_pads.h"

#include <gtest/gtest.h>

namespace tarnwick::web {
namespace {

BrowserPad standardPad() {
    BrowserPad pad;
    pad.standard = true;
    pad.axisCount = 4;
    pad.buttonCount = padButtons;
    return pad;
}

TEST(BrowserPads, TheStandardLayoutGivesStickDpadAndFaceButtons) {
    BrowserPad pad = standardPad();
    pad.axes = {1.0, -1.0 / 3};
    pad.buttons[padEast] = true;
    EXPECT_EQ(padReading(padState(pad)), (StickReading{150, 50, false, true}));

    pad.axes = {0, 0};
    pad.buttons[padLeft] = true;
    pad.buttons[padDown] = true;
    pad.buttons[padSouth] = true;
    EXPECT_EQ(padReading(padState(pad)), (StickReading{0, 150, true, true}));
}

TEST(BrowserPads, AnyOtherLayoutGivesItsFirstTwoAxesAndButtonsZeroAndOne) {
    BrowserPad pad;
    pad.axisCount = 1;  // a single axis: the other rests
    pad.axes = {-1.0, 1.0};
    pad.buttonCount = padButtons;
    pad.buttons[0] = true;
    pad.buttons[padLeft] = true;  // no D-pad is assumed here
    EXPECT_EQ(padReading(padState(pad)), (StickReading{0, 75, true, false}));
    pad.buttonCount = 1;  // a button the pad does not have is never down
    pad.buttons[1] = true;
    EXPECT_FALSE(padState(pad).buttonC);
}

TEST(PadPresses, EachButtonThatGoesDownTypesOnceAndStartTypesSpace) {
    PadPresses presses;
    KeyQueue queue;
    BrowserPad pad = standardPad();
    EXPECT_FALSE(presses.look(1, pad, queue).used);

    pad.buttons[padSouth] = true;
    EXPECT_TRUE(presses.look(1, pad, queue).used);
    EXPECT_FALSE(presses.look(1, pad, queue).used);  // held: nothing more
    EXPECT_EQ(queue.pop(), KeyText::character('\r'));
    EXPECT_TRUE(queue.pop().empty());

    pad.buttons[padStart] = true;
    presses.look(1, pad, queue);
    EXPECT_EQ(queue.pop(), KeyText::character(' '));

    // On a pad of unknown layout button 9 is just a button.
    BrowserPad other;
    other.buttonCount = padButtons;
    other.buttons[padStart] = true;
    presses.look(2, other, queue);
    EXPECT_EQ(queue.pop(), KeyText::character('\r'));
}

TEST(PadPresses, AStickLeavingRestIsUseOnceAndAForgottenSlotStartsAfresh) {
    PadPresses presses;
    KeyQueue queue;
    BrowserPad pad = standardPad();
    pad.axes = {0.2, 0};  // inside the rest band
    EXPECT_FALSE(presses.look(0, pad, queue).used);
    pad.axes = {0.9, 0};
    EXPECT_TRUE(presses.look(0, pad, queue).used);
    EXPECT_FALSE(presses.look(0, pad, queue).used);
    pad.axes = {1.0, 0.8};  // further, and on the other axis too: still the same use
    EXPECT_FALSE(presses.look(0, pad, queue).used);
    EXPECT_EQ(queue.size(), 0);  // a stick types nothing

    pad.buttons[padUp] = true;  // the D-pad's are buttons like any other
    EXPECT_TRUE(presses.look(0, pad, queue).used);
    presses.forget(0);
    EXPECT_TRUE(presses.look(0, pad, queue).used);  // seen again as new
    EXPECT_EQ(queue.size(), 2);
    EXPECT_FALSE(presses.look(PadPresses::slots, pad, queue).used);  // no such slot
}

TEST(PadPresses, AStartThatAFullQueueCannotTakeIsReported) {
    PadPresses presses;
    KeyQueue queue;
    for (int i = 0; i < KeyQueue::capacity; ++i) queue.push(KeyText::character('x'));
    BrowserPad pad = standardPad();
    pad.buttons[padSouth] = true;
    EXPECT_FALSE(presses.look(0, pad, queue).spaceLost);  // Enter is dropped quietly
    pad.buttons[padStart] = true;
    EXPECT_TRUE(presses.look(0, pad, queue).spaceLost);
}

}  // namespace
}  // namespace tarnwick::web
