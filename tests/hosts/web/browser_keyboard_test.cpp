#include "hosts/web/browser_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::web {
namespace {

DomKeyEvent press(std::string_view key, std::string_view code = "") { return {key, code}; }

TEST(BrowserKeyboard, KeysTypeWhatTheDesktopTypes) {
    struct Case {
        DomKeyEvent event;
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {press(" ", "Space"), " "},
        {press("a", "KeyA"), "a"},
        {press("A", "KeyA"), "A"},
        {press("\xC3\xA9"), "\xE9"},  // e-acute: its 8-bit code
        {press("Enter", "NumpadEnter"), "\r"},
        {press("Escape"), "\x1b"},
        {press("ArrowUp", "ArrowUp"), {'\0', 72}},
        {press("ArrowDown", "ArrowDown"), {'\0', 80}},
        {press("ArrowLeft", "ArrowLeft"), {'\0', 75}},
        {press("ArrowRight", "ArrowRight"), {'\0', 77}},
        {press("F1", "F1"), {'\0', 59}},
        {press("F10", "F10"), {'\0', 68}},
        {press("Delete"), {'\0', 83}},
        {{"c", "KeyC", true}, "\x03"},                  // Ctrl+C
        {{"@", "KeyQ", true, true}, "@"},               // AltGr types its character
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto text = domKeyText(c.event);
        ASSERT_TRUE(text) << c.event.key;
        EXPECT_EQ(text->view(), c.text) << c.event.key;
    }
}

TEST(BrowserKeyboard, NamesModifiersAndFullScreenKeysTypeNothing) {
    // clang-format off
    const DomKeyEvent silent[] = {
        press("Shift", "ShiftLeft"), press("Dead", "BracketLeft"), press("Unidentified"),
        press("F11", "F11"), {"Enter", "Enter", false, true},  // Alt+Enter
        press("\xE2\x82\xAC"),                                 // the euro sign has no code
        {"1", "Digit1", true}, {"r", "KeyR", false, false, true},  // Ctrl+1, Meta+R
    };
    // clang-format on
    for (const DomKeyEvent& event : silent) EXPECT_FALSE(domKeyText(event)) << event.key;
}

TEST(BrowserKeyboard, OnlyFunctionKeysAndShortcutsKeepTheirBrowserAction) {
    EXPECT_TRUE(keepsBrowserAction(press("F5", "F5")));
    EXPECT_TRUE(keepsBrowserAction({"r", "KeyR", true}));
    EXPECT_TRUE(keepsBrowserAction({"ArrowLeft", "ArrowLeft", false, true}));
    EXPECT_FALSE(keepsBrowserAction(press(" ", "Space")));
    EXPECT_FALSE(keepsBrowserAction(press("ArrowDown", "ArrowDown")));
    EXPECT_FALSE(keepsBrowserAction(press("F", "KeyF")));
}

TEST(BrowserKeyboard, TypedKeysWaitForThePollInOrder) {
    BrowserKeyboard keyboard;
    keyboard.keyDown(press("x", "KeyX"));
    keyboard.keyDown(press("ArrowUp", "ArrowUp"));
    keyboard.keyDown(press(" ", "Space"));
    keyboard.keyDown(press("Shift", "ShiftLeft"));
    KeyQueue queue;
    keyboard.moveTyped(queue);
    ASSERT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.pop().view(), "x");
    EXPECT_EQ(queue.pop().view(), std::string({'\0', 72}));
    EXPECT_EQ(queue.pop().view(), " ");
    keyboard.moveTyped(queue);
    EXPECT_EQ(queue.size(), 0);
}

TEST(BrowserKeyboard, ArrowsHoldTheStickAndLettersTheButtons) {
    BrowserKeyboard keyboard;
    EXPECT_EQ(keyboard.stick().axis0, 75);
    EXPECT_EQ(keyboard.stick().axis1, 75);
    keyboard.keyDown(press("ArrowLeft", "ArrowLeft"));
    keyboard.keyDown(press("ArrowDown", "ArrowDown"));
    EXPECT_EQ(keyboard.stick().axis0, 0);
    EXPECT_EQ(keyboard.stick().axis1, 150);
    keyboard.keyDown(press("ArrowRight", "ArrowRight"));  // both ways cancel out
    EXPECT_EQ(keyboard.stick().axis0, 75);
    keyboard.keyUp(press("ArrowLeft", "ArrowLeft"));
    EXPECT_EQ(keyboard.stick().axis0, 150);

    keyboard.keyDown(press("a", "KeyA"));
    keyboard.keyDown(press("C", "KeyC"));  // with Shift held
    EXPECT_TRUE(keyboard.stick().buttonA);
    EXPECT_TRUE(keyboard.stick().buttonC);
    keyboard.keyUp(press("A", "KeyA"));  // Shift pressed meanwhile
    EXPECT_FALSE(keyboard.stick().buttonA);
    EXPECT_TRUE(keyboard.stick().buttonC);

    // The number pad's arrows with Num Lock off type cursor keys, but the
    // stick is the arrow keys' own, as on the desktop.
    keyboard.keyDown(press("ArrowUp", "Numpad8"));
    EXPECT_EQ(keyboard.stick().axis1, 150);

    keyboard.focusLost();
    EXPECT_EQ(keyboard.stick().axis0, 75);
    EXPECT_EQ(keyboard.stick().axis1, 75);
    EXPECT_FALSE(keyboard.stick().buttonC);
}

TEST(BrowserKeyboard, ClimbAndDescendFollowThePlaceOfAAndCAsWellAsTheLetters) {
    struct Case {
        const char* key;
        const char* code;
        bool climb, descend;
    };
    // clang-format off
    constexpr Case cases[] = {
        {"q", "KeyA", true, false},   // AZERTY: where A sits types Q
        {"a", "KeyQ", true, false},   // AZERTY: the key that types A
        {"j", "KeyC", false, true},   // Dvorak: where C sits types J
        {"c", "KeyI", false, true},
        {"x", "KeyX", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        BrowserKeyboard keyboard;
        keyboard.keyDown(press(c.key, c.code));
        EXPECT_EQ(keyboard.stick().buttonA, c.climb) << c.code;
        EXPECT_EQ(keyboard.stick().buttonC, c.descend) << c.code;
        keyboard.keyUp(press(c.key, c.code));
        EXPECT_EQ(keyboard.stick(), StickReading{}) << c.code;
    }
}

TEST(BrowserKeyboard, ASpaceAFullQueueCannotTakeEndsTheFlight) {
    BrowserKeyboard keyboard;
    for (int i = 0; i < 150; ++i) keyboard.keyDown(press("x", "KeyX"));
    EXPECT_FALSE(keyboard.spaceLost());  // other keys are dropped quietly
    keyboard.keyDown(press(" ", "Space"));
    EXPECT_TRUE(keyboard.spaceLost());

    // The same where the program's own queue is the full one.
    BrowserKeyboard later;
    KeyQueue queue;
    for (int i = 0; i < KeyQueue::capacity; ++i) queue.push(KeyText::character('x'));
    later.keyDown(press(" ", "Space"));
    later.moveTyped(queue);
    EXPECT_TRUE(later.spaceLost());
}

TEST(BrowserKeyboard, RepeatsOfTheStickKeysAreNotTyped) {
    BrowserKeyboard keyboard;
    DomKeyEvent held = press("ArrowLeft", "ArrowLeft");
    keyboard.keyDown(held);
    held.repeat = true;
    for (int i = 0; i < 100; ++i) keyboard.keyDown(held);
    DomKeyEvent letter = press("a", "KeyA");
    letter.repeat = true;
    keyboard.keyDown(letter);
    DomKeyEvent other = press("x", "KeyX");
    other.repeat = true;
    keyboard.keyDown(other);
    KeyQueue queue;
    keyboard.moveTyped(queue);
    EXPECT_EQ(queue.size(), 2);  // the first ArrowLeft and the repeated x
    EXPECT_EQ(keyboard.stick().axis0, 0);
    EXPECT_TRUE(keyboard.stick().buttonA);
}

// What the keys typed since the last poll were, one text each.
std::vector<std::string> typedBy(BrowserKeyboard& keyboard) {
    KeyQueue queue;
    keyboard.moveTyped(queue);
    std::vector<std::string> texts;
    while (queue.size() > 0) texts.emplace_back(queue.pop().view());
    return texts;
}

TEST(BrowserKeyboard, RemappedKeysHoldTheStickAndTheOldOnesNoLonger) {
    BrowserKeyboard keyboard(KeyBindings::fromText("climb KeyW\nleft KeyJ\nleft KeyH\nnonsense KeyX\nforward\n"));
    keyboard.keyDown(press("w", "KeyW"));
    keyboard.keyDown(press("h", "KeyH"));
    EXPECT_TRUE(keyboard.stick().buttonA);
    EXPECT_EQ(keyboard.stick().axis0, 0);
    keyboard.keyUp(press("w", "KeyW"));
    keyboard.keyUp(press("h", "KeyH"));
    // A and the arrows are bound to nothing now, and A's letter falls back
    // on KeyA's place, which is bound to nothing either.
    keyboard.keyDown(press("a", "KeyA"));
    keyboard.keyDown(press("ArrowLeft", "ArrowLeft"));
    EXPECT_EQ(keyboard.stick(), StickReading{});
    // Every one of them still types, so any key leaves the title.
    EXPECT_EQ(typedBy(keyboard), (std::vector<std::string>{"w", "h", "a", std::string({'\0', 75})}));
}

TEST(BrowserKeyboard, ACodeGivenTwiceKeepsItsFirstAction) {
    BrowserKeyboard keyboard(KeyBindings::fromText("climb KeyW\nend KeyW\n"));
    keyboard.keyDown(press("w", "KeyW"));
    EXPECT_TRUE(keyboard.stick().buttonA);
    EXPECT_EQ(typedBy(keyboard), std::vector<std::string>{"w"});
}

TEST(BrowserKeyboard, TheKeyTypingALetterTakesItsPlacesBindingOnlyWhereItsOwnPlaceHasNone) {
    // On a French keyboard the key at KeyQ types a.
    BrowserKeyboard defaults;
    defaults.keyDown(press("a", "KeyQ"));
    EXPECT_TRUE(defaults.stick().buttonA);

    BrowserKeyboard remapped(KeyBindings::fromText("climb KeyA\nend KeyQ\n"));
    remapped.keyDown(press("a", "KeyQ"));
    EXPECT_FALSE(remapped.stick().buttonA);
    EXPECT_EQ(typedBy(remapped), std::vector<std::string>{" "});
}

TEST(BrowserKeyboard, EndTypesSpaceFromItsOwnKeysAndSpaceElseStartsButNeverEnds) {
    BrowserKeyboard keyboard(KeyBindings::fromText("end KeyQ\nclimb KeyA\n"));
    keyboard.keyDown(press("q", "KeyQ"));
    keyboard.keyDown(press(" ", "Space"));
    keyboard.keyDown(press("Tab", "Tab"));
    EXPECT_EQ(typedBy(keyboard), (std::vector<std::string>{" ", "\r"}));
    // The page's own keys are the page's: they type nothing.
    BrowserKeyboard scaled;
    scaled.keyDown(press("F10", "F10"));
    EXPECT_EQ(typedBy(scaled), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarnwick::web
