/*
 * Checks the order in which keys come out, by polling a Keyboard over scheduled keys, and then the
 * order and the limit of KeyQueue itself. There push tells whether the key was taken and pop gives
 * an empty KeyText once nothing is left. A full queue refuses the new key rather than giving up an
 * old one.
 */
#include "input/key_queue.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"
#include "support/fake_backend.h"

namespace tarnwick {
namespace {

TEST(KeyQueue, KeysComeOutOldestFirstOnePerPoll) {
    testing::ScheduledKeys keys({{KeyText::character('a'), KeyText::scanCode(72), KeyText::character(' ')}});
    Keyboard keyboard(&keys);
    EXPECT_EQ(keyboard.pollKey().view(), "a");
    const KeyText cursorUp = keyboard.pollKey();
    // A scan code is two characters, a zero and then the code, so the length has to be checked:
    // read as a C string it would seem empty.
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

TEST(KeyQueue, KeepsItsOrderAcrossTheRingsWrap) {
    KeyQueue queue;
    // Start the ring part way round, then keep it nearly full while the
    // head passes its end several times.
    for (int i = 0; i < 40; ++i) queue.push(KeyText::character('-'));
    for (int i = 0; i < 40; ++i) queue.pop();
    int pushed = 0;
    int popped = 0;
    for (; pushed < KeyQueue::capacity - 1; ++pushed) queue.push(KeyText::scanCode(static_cast<uint8_t>(pushed)));
    for (int round = 0; round < 5 * KeyQueue::capacity; ++round) {
        const KeyText key = queue.pop();
        // popped numbers the keys in the order they were pushed. A scan code here is one byte, so
        // the numbers come round again at 256: key 300 would be scan code 44.
        ASSERT_EQ(key, KeyText::scanCode(static_cast<uint8_t>(popped % 256))) << "key " << popped;
        ++popped;
        ASSERT_TRUE(queue.push(KeyText::scanCode(static_cast<uint8_t>(pushed++ % 256))));
        ASSERT_EQ(queue.size(), KeyQueue::capacity - 1);
    }
    // Filled to the brim across the wrap: the last slot takes one more key,
    // then nothing.
    EXPECT_TRUE(queue.push(KeyText::character('y')));
    EXPECT_FALSE(queue.push(KeyText::character('z')));
    // The numbered keys still queued must all come out before 'y', which was taken last.
    for (int i = 0; i < KeyQueue::capacity - 1; ++i) {
        ASSERT_EQ(queue.pop(), KeyText::scanCode(static_cast<uint8_t>(popped++ % 256)));
    }
    EXPECT_EQ(queue.pop(), KeyText::character('y'));
    EXPECT_TRUE(queue.pop().empty());
}

}  // namespace
}  // namespace tarnwick
