#include "common/angle_tables.h"

#include <cmath>

namespace tarnwick {

void buildAngleTables(AngleTables& tables) {
    // The radian value is worked in double from the single-precision pi, and
    // only the results are narrowed to float.
    const double pi = piValue;
    for (int a = 0; a < angleEntries; ++a) {
        const double r = a * pi / 180.0;
        tables.sinTable[a] = static_cast<float>(std::sin(r));
        tables.cosTable[a] = static_cast<float>(std::cos(r));
        tables.tanTable[a] = static_cast<float>(std::tan(r));
    }
}

}  // namespace tarnwick
