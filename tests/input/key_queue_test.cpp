#include "input/key_queue.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"
#include "support/fake_backend.h"

namespace tarnwick {
namespace {

TEST(KeyQueue, KeysComeOutOldestFirstOnePerPoll) {
    testing::ScheduledKeys keys({{KeyText::character('a'), KeyText::scanCode(72),
                                  KeyText::character(' ')}});
    Keyboard keyboard(&keys);
    EXPECT_EQ(keyboard.pollKey().view(), "a");
    const KeyText cursorUp = keyboard.pollKey();
    ASSERT_EQ(cursorUp.length, 2);
    EXPECT_EQ(cursorUp.chars[0], '\0');
    EXPECT_EQ(cursorUp.chars[1], static_cast<char>(72));
    EXPECT_EQ(keyboard.pollKey().view(), " ");
    EXPECT_TRUE(keyboard.pollKey().empty());
}

TEST(KeyQueue, PollWithoutSourceOrKeysIsEmptyAndNeverWaits) {
    Keyboard keyboard;
    EXPECT_TRUE(keyboard.pollKey().empty());
}

TEST(KeyQueue, FullQueueDropsNewKeysAndKeepsOrder) {
    KeyQueue queue;
    for (int i = 0; i < KeyQueue::capacity; ++i) {
        EXPECT_TRUE(queue.push(KeyText::character(static_cast<char>('0' + i % 10))));
    }
    EXPECT_FALSE(queue.push(KeyText::character('x')));
    EXPECT_FALSE(queue.push(KeyText{}));
    for (int i = 0; i < KeyQueue::capacity; ++i) {
        EXPECT_EQ(queue.pop().chars[0], static_cast<char>('0' + i % 10));
    }
    EXPECT_TRUE(queue.pop().empty());
}

}  // namespace
}  // namespace tarnwick
