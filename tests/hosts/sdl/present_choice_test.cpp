/*
 * Runs presentChoiceFrom over a table of values and checks both of its results: the returned
 * choice and the warning it writes through its second argument. A null or empty value gives
 * Automatic silently, while an unknown one gives Automatic with a warning.
 */
#include "hosts/sdl/present_choice.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

struct ChoiceCase {
    const char* value;
    PresentChoice choice;
    bool warns;
};

// Only the two names, exactly, pick a way; a near miss warns and changes
// nothing.
constexpr ChoiceCase choiceCases[] = {
    {nullptr, PresentChoice::Automatic, false},         {"", PresentChoice::Automatic, false},
    {"renderer", PresentChoice::Renderer, false},       {"window-surface", PresentChoice::WindowSurface, false},
    {"window_surface", PresentChoice::Automatic, true}, {"Renderer", PresentChoice::Automatic, true},
    {"renderer ", PresentChoice::Automatic, true},
};

TEST(PresentChoice, TakesTheTwoNamesAndWarnsOfAnythingElse) {
    for (const ChoiceCase& c : choiceCases) {
        SCOPED_TRACE(c.value ? c.value : "(not set)");
        // Starts non-empty so that a row without a warning passes only if the call clears old
        // text.
        std::string warning = "left over";
        EXPECT_EQ(presentChoiceFrom(c.value, warning), c.choice);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
    }
}

TEST(PresentChoice, TheWarningNamesTheValueAndTheValuesTaken) {
    std::string warning;
    // The escape byte must come out as the text \x1B, or printing the warning would clear a
    // terminal.
    presentChoiceFrom("surface\x1b[2J", warning);
    EXPECT_EQ(warning,
              "tarnwick: TARNWICK_PRESENT is \"surface\\x1B[2J\", which is neither renderer nor window-surface; "
              "the window picks the way itself");
}

}  // namespace
}  // namespace tarnwick::sdl
