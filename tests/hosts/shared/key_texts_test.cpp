/*
 * Checks how key input from a host becomes the short texts that stand for typed keys: one 8-bit
 * character, or a zero byte followed by a scan code. The tests cover named keys, Ctrl with a
 * letter, single characters, UTF-8 text and a full queue. Input without a code gives an empty
 * result, or is left out of the count where several keys are produced.
 */
#include "hosts/shared/key_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(KeyTexts, NamedKeysGiveACharacterCodeOrCodeZeroAndTheScanCode) {
    struct Case {
        NamedKey key;
        // A std::string keeps the leading zero byte of a scan-code text, which would end a C
        // string at once; the comparison then covers both bytes.
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {NamedKey::Enter, "\r"},         {NamedKey::Escape, "\x1b"},
        {NamedKey::Backspace, "\b"},     {NamedKey::Tab, "\t"},
        {NamedKey::Up, {'\0', 72}},      {NamedKey::Down, {'\0', 80}},
        {NamedKey::Left, {'\0', 75}},    {NamedKey::Right, {'\0', 77}},
        {NamedKey::F1, {'\0', 59}},      {NamedKey::F10, {'\0', 68}},
        {NamedKey::F12, {'\0', static_cast<char>(134)}},
        {NamedKey::Home, {'\0', 71}},    {NamedKey::Delete, {'\0', 83}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(namedKeyText(c.key).view(), c.text) << int(c.key);
}

TEST(KeyTexts, CtrlWithALetterTypesItsControlCharacter) {
    // The code is the letter's place in the alphabet, in either case: a gives 1, C gives 3 and z
    // gives 26, which is 0x1a.
    EXPECT_EQ(controlKeyText('a')->view(), "\x01");
    EXPECT_EQ(controlKeyText('C')->view(), "\x03");
    EXPECT_EQ(controlKeyText('z')->view(), "\x1a");
    EXPECT_FALSE(controlKeyText('1'));
    EXPECT_FALSE(controlKeyText(U'\u00e9'));
}

TEST(KeyTexts, TypedCharactersNeedAnEightBitCode) {
    EXPECT_EQ(typedKeyText(' ')->view(), " ");
    // Where char is signed, 0xE9 would compare as a negative number without the cast.
    EXPECT_EQ(static_cast<uint8_t>(typedKeyText(U'\u00e9')->chars[0]), 0xE9);
    EXPECT_FALSE(typedKeyText(U'\u20ac'));  // the euro sign has no code
    EXPECT_FALSE(typedKeyText('\n'));
    EXPECT_FALSE(typedKeyText(127));
}

TEST(KeyTexts, TypedTextGivesOneKeyPerCharacter) {
    KeyText keys[8];
    ASSERT_EQ(textKeys(" ", keys, 8), 1);
    EXPECT_EQ(keys[0].view(), " ");
    ASSERT_EQ(textKeys("aC", keys, 8), 2);
    EXPECT_EQ(keys[1].view(), "C");
    // e-acute has an 8-bit code; the euro sign has none and is left out.
    ASSERT_EQ(textKeys("\xC3\xA9\xE2\x82\xAC", keys, 8), 1);
    EXPECT_EQ(static_cast<uint8_t>(keys[0].chars[0]), 0xE9);
    // The last argument caps the output: three characters with room for two give 2.
    EXPECT_EQ(textKeys("abc", keys, 2), 2);
    EXPECT_EQ(textKeys("\xC3", keys, 8), 0);  // a cut-off sequence types nothing
}

TEST(KeyTexts, OnlyCharacterTakesExactlyOneWholeCharacter) {
    EXPECT_EQ(onlyCharacter(" "), U' ');
    EXPECT_EQ(onlyCharacter("\xC3\xA9"), U'\u00e9');
    EXPECT_EQ(onlyCharacter("\xE2\x82\xAC"), U'\u20ac');
    EXPECT_FALSE(onlyCharacter(""));
    // A text of several characters, such as a key's name, gives nothing rather than its first
    // letter.
    EXPECT_FALSE(onlyCharacter("Shift"));
    EXPECT_FALSE(onlyCharacter("\xC3"));  // cut off
}

TEST(KeyTexts, OnlyASpaceLostToAFullQueueIsReported) {
    KeyQueue queue;
    // Fills the queue to the brim, so the three keys after this loop find no room. A true result
    // therefore does not promise that the key was stored.
    for (int i = 0; i < KeyQueue::capacity; ++i) EXPECT_TRUE(queueTypedKey(queue, KeyText::character('x')));
    EXPECT_TRUE(queueTypedKey(queue, KeyText::character('y')));  // dropped, as a full buffer drops it
    EXPECT_TRUE(queueTypedKey(queue, KeyText::scanCode(72)));
    EXPECT_FALSE(queueTypedKey(queue, KeyText::character(' ')));  // the host must end the flight
    EXPECT_EQ(queue.size(), KeyQueue::capacity);
}

}  // namespace
}  // namespace tarnwick
