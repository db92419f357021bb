#pragma once

#include <array>

namespace tarnwick {

constexpr int angleEntries = 361;  // whole degrees 0 to 360; 360 is read too

// The single-precision value of pi the tables are built from. It exceeds pi
// by about 8.74e-8, which is why sin 180 is not 0 and tan 90 is finite.
constexpr float piValue = 3.14159274f;

struct AngleTables {
    std::array<float, angleEntries> sinTable{};
    std::array<float, angleEntries> cosTable{};
    std::array<float, angleEntries> tanTable{};
};

void buildAngleTables(AngleTables& tables);

}  // namespace tarnwick
