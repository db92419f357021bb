/*
 * Plays a two-frame flight script through a ScriptedInput that serves a Joystick as both of its
 * devices. Each pump of the key queue moves the playback on, so it must come before the stick is
 * read. The second test puts PlaybackKeys between the script and a user's keys, which can ask for
 * the end but are not passed on.
 */
#include "hosts/recording/scripted_input.h"

#include <gtest/gtest.h>

#include "input/joystick.h"
#include "support/fake_backend.h"

namespace tarnwick {
namespace {

FlightScript twoFrames() {
    // EXPECT is used because ASSERT cannot return from a function with a result.
    const ParseResult parsed = parseScript("1 10 20 A\n1 200 75 C\n", "two.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.script;
}

TEST(ScriptedInput, TitleKeyThenOneFramePerPollAndSpaceInTheLast) {
    const FlightScript script = twoFrames();
    ScriptedInput input(script);
    Joystick joystick(&input, &input);
    input.attach(joystick);
    KeyQueue queue;

    input.pumpKeys(queue);
    EXPECT_EQ(queue.pop(), KeyText::character('\r'));
    input.pumpKeys(queue);  // frame 1
    EXPECT_TRUE(queue.pop().empty());
    EXPECT_EQ(joystick.readAxis(0), 10);
    EXPECT_EQ(joystick.readAxis(1), 20);
    // The poll was ticked with this frame's buttons: A latched, C not.
    EXPECT_EQ(joystick.buttonPressed(0), -1);
    EXPECT_EQ(joystick.buttonPressed(2), 0);
    input.pumpKeys(queue);  // frame 2, the last
    EXPECT_EQ(queue.pop(), KeyText::character(' '));
    EXPECT_EQ(joystick.readAxis(0), 200);
    // Frame 1's press of A was used up by the read that gave -1, and frame 2 holds only C.
    EXPECT_EQ(joystick.buttonPressed(0), 0);
    EXPECT_EQ(joystick.buttonPressed(2), -1);
}

TEST(PlaybackKeys, TheUsersSpaceEndsItAndOtherKeysAreDropped) {
    const FlightScript script = twoFrames();
    ScriptedInput input(script);
    // One list for each pump: nothing, then two keys to drop, then SPACE.
    testing::ScheduledKeys user({{}, {testing::key('x'), KeyText::scanCode(72)}, {testing::key(' ')}});
    PlaybackKeys keys(input, user);
    KeyQueue queue;

    keys.pumpKeys(queue);
    EXPECT_EQ(queue.pop(), KeyText::character('\r'));
    keys.pumpKeys(queue);  // the user types two keys that are not SPACE
    EXPECT_TRUE(queue.pop().empty());
    EXPECT_FALSE(keys.endRequested());
    keys.pumpKeys(queue);  // the user's SPACE
    EXPECT_TRUE(keys.endRequested());

    testing::ScheduledKeys closing;
    closing.endFromPump = 1;
    PlaybackKeys closed(input, closing);
    closed.pumpKeys(queue);
    EXPECT_TRUE(closed.endRequested());
}

}  // namespace
}  // namespace tarnwick
