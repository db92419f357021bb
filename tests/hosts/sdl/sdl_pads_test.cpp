#include "hosts/sdl/sdl_pads.h"

#include <gtest/gtest.h>

#include <vector>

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
    std::optional<KeyText> typed;
    SDL_Event event;
    bool added = false;
    while (SDL_PollEvent(&event)) added = pads.handle(event, typed) || added;
    EXPECT_TRUE(added);
    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    EXPECT_EQ(merged(pads).axis0, 0);

    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickUpdate();
    while (SDL_PollEvent(&event)) pads.handle(event, typed);
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, KeyText::character('\r'));  // any button starts the flight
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
        std::optional<KeyText> typed;
        pads.handle(event, typed);
        if (typed) typedKeys.push_back(*typed);
    }
    EXPECT_EQ(typedKeys, std::vector<KeyText>{KeyText::character(' ')});
}

}  // namespace
}  // namespace tarnwick::sdl
