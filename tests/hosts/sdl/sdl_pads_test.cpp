#include "hosts/sdl/sdl_pads.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/shared/stick_mapping.h"

namespace tarnwick::sdl {
namespace {

// SDL's virtual joysticks stand in for pads: no hardware and no window.
class SdlPadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SDL_Quit();
    }

    // A plain joystick of two axes and two buttons (no known layout).
    SDL_Joystick* plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        handles.push_back(j);
        return j;
    }

    static StickReading merged(const SdlPads& pads, const StickReading& keyboard = {}) {
        SDL_JoystickUpdate();
        StickMerge merge;
        merge.add(keyboard);
        pads.addReadings(merge);
        return merge.merged();
    }

    // A virtual pad with the standard layout, or nothing where this SDL
    // gives virtual controllers none.
    SDL_Joystick* plugController() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (index < 0 || !SDL_IsGameController(index)) return nullptr;
        SDL_Joystick* j = SDL_JoystickOpen(index);
        handles.push_back(j);
        return j;
    }

    // Every press the events so far bring.
    static std::vector<PadPress> presses(SdlPads& pads) {
        SDL_JoystickUpdate();
        std::vector<PadPress> found;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            PadPress press;
            pads.handle(event, press);
            if (press.typed || press.window) found.push_back(press);
        }
        return found;
    }

    std::vector<SDL_Joystick*> handles;
};

TEST_F(SdlPadsTest, AnIdlePadInTheFirstSlotHidesNeitherTheSecondPadNorTheKeyboard) {
    plug();                       // slot 0, left idle
    SDL_Joystick* used = plug();  // slot 1
    SdlPads pads;
    EXPECT_EQ(merged(pads), StickReading{});
    // The keyboard still flies with both pads idle.
    EXPECT_EQ(merged(pads, {0, 150, true, false}), (StickReading{0, 150, true, false}));

    SDL_JoystickSetVirtualAxis(used, 0, 32767);
    SDL_JoystickSetVirtualAxis(used, 1, -32768);
    SDL_JoystickSetVirtualButton(used, 1, SDL_PRESSED);
    EXPECT_EQ(merged(pads), (StickReading{150, 0, false, true}));
}

TEST_F(SdlPadsTest, PadsPluggedInLaterCountAndTheirButtonsType) {
    SdlPads pads;
    SDL_Joystick* pad = plug();
    PadPress press;
    SDL_Event event;
    bool added = false;
    while (SDL_PollEvent(&event)) added = pads.handle(event, press) || added;
    EXPECT_TRUE(added);
    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    EXPECT_EQ(merged(pads).axis0, 0);

    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickUpdate();
    while (SDL_PollEvent(&event)) pads.handle(event, press);
    ASSERT_TRUE(press.typed);
    EXPECT_EQ(*press.typed, KeyText::character('\r'));  // any button starts the flight
    EXPECT_TRUE(merged(pads).buttonA);
}

TEST_F(SdlPadsTest, AControllersDpadIsTheStickAndStartEndsTheFlight) {
    // A virtual controller's buttons and axes are numbered as SDL numbers a
    // controller's.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "this SDL gives virtual controllers no layout";
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    handles.push_back(pad);
    SdlPads pads;

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    EXPECT_EQ(merged(pads), (StickReading{0, 75, false, true}));

    // Start types SPACE, once: the controller's press also comes as a plain
    // joystick button, which is not typed again.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickUpdate();
    std::vector<KeyText> typedKeys;
    while (SDL_PollEvent(&event)) {
        PadPress press;
        pads.handle(event, press);
        if (press.typed) typedKeys.push_back(*press.typed);
    }
    EXPECT_EQ(typedKeys, std::vector<KeyText>{KeyText::character(' ')});
}

TEST(PadAxisReading, ADeadZoneOfAThirdIsThePlainLinearReading) {
    for (int32_t v = -32768; v <= 32767; ++v) {
        ASSERT_EQ(padAxisReading(v, defaultDeadZone), controllerAxisReading(static_cast<int16_t>(v))) << v;
    }
}

TEST(PadAxisReading, TheDeadZoneEndsAtTheRestBandsEdgeAndFullTravelIsFullDeflection) {
    struct Case {
        double deadZone;
        int32_t value;
        uint8_t reading;
    };
    // clang-format off
    constexpr Case cases[] = {
        {0.5, 0, stickRest}, {0.5, 16383, axisHigh}, {0.5, -16383, axisLow},  // the dead zone's edge
        {0.5, 13000, 95},   {0.5, 20000, 111},                                // in the band, and past it
        {0.5, 32767, stickHigh}, {0.5, -32768, stickLow},
        {0.0, 0, stickRest}, {0.0, 400, axisHigh + 1},                        // no dead zone: off rest at once
        {0.9, 29000, axisHigh}, {0.9, 31000, 123}, {0.9, 32767, stickHigh},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(padAxisReading(c.value, c.deadZone), c.reading) << c.deadZone << " " << c.value;
    }
}

TEST_F(SdlPadsTest, AControllerFliesOnTheControlsItIsBoundTo) {
    SDL_Joystick* pad = plugController();
    if (!pad) GTEST_SKIP() << "this SDL gives virtual controllers no layout";
    Bindings bindings;
    bindings.pad[static_cast<int>(Action::left)] = {PadControl::axis(SDL_CONTROLLER_AXIS_RIGHTX, -1)};
    bindings.pad[static_cast<int>(Action::right)] = {PadControl::button(SDL_CONTROLLER_BUTTON_X)};
    bindings.pad[static_cast<int>(Action::climb)] = {PadControl::axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)};
    bindings.pad[static_cast<int>(Action::end)] = {PadControl::button(SDL_CONTROLLER_BUTTON_BACK)};
    bindings.pad[static_cast<int>(Action::screenshot)] = {PadControl::axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)};
    bindings.deadZone = 0.5;
    // A virtual controller's trigger is read from the whole range of its
    // joystick axis: -32768 is released.
    const auto trigger = [pad](SDL_GameControllerAxis axis, int pressed) {
        SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(2 * pressed - 32768));
    };
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SdlPads pads(bindings);
    presses(pads);

    // The left stick no longer turns; the right stick does, only to the left.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_EQ(merged(pads), StickReading{});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    EXPECT_EQ(merged(pads).axis0, stickLow);
    // A button bound to a way holds the stick over; against the stick
    // pushed less far, it wins.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -20000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    EXPECT_EQ(merged(pads).axis0, stickHigh);

    // The trigger climbs once past the dead zone.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000);
    EXPECT_FALSE(merged(pads).buttonA);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
    EXPECT_TRUE(merged(pads).buttonA);
    // The south button is no longer climb.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_FALSE(merged(pads).buttonA);
    presses(pads);

    // Back types SPACE, Start is any button; the left trigger saves one
    // screenshot as it goes past the dead zone, however far on it goes.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
    std::vector<PadPress> found = presses(pads);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].typed, KeyText::character(' '));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    found = presses(pads);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].typed, KeyText::character('\r'));
    for (const int pressed : {10000, 20000, 32767, 0, 30000}) {
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, pressed);
        found = presses(pads);
        const bool passing = pressed == 20000 || pressed == 30000;
        ASSERT_EQ(found.size(), passing ? 1u : 0u) << pressed;
        if (passing) {
            EXPECT_EQ(found[0].window, Action::screenshot);
            EXPECT_FALSE(found[0].typed);
        }
    }
}

}  // namespace
}  // namespace tarnwick::sdl
