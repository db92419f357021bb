// Writes the world editor's limits and the display's colours as an ES
// module (world_limits.js), from the program's own constants, so that the
// page never states them again, with where every flight starts.
// Built for Node and run once by the page's build.
#include <cstdio>

#include "common/attributes_and_limits.h"
#include "flight/flight_state.h"
#include "hosts/shared/page_colours.h"
#include "world/world_file_limits.h"
#include "world/world_tables.h"

int main() {
    using namespace tarnwick;
    std::printf(
        "// Written by the build from the program's own tables: never edit.\n"
        "export const worldLimits = Object.freeze({\n"
        "  vertices: %d,\n  faces: %d,\n  objects: %d,\n  listedFaces: %d,\n"
        "  facesPerObject: %d,\n  corners: %d,\n  dials: %d,\n  minDials: %lld,\n"
        "  paletteEntries: %lld,\n  colours: %lld,\n  lowestFaceColour: %lld,\n  highestFaceColour: %lld,\n"
        "  objectSize: %lld,\n"
        "});\n",
        tableCapacity, tableCapacity, tableCapacity, visibleFaceLimit, objectFaceLimit, drawableCornerLimit,
        dialCapacity, static_cast<long long>(minDials), static_cast<long long>(paletteEntryLimit),
        static_cast<long long>(colourLimit), static_cast<long long>(lowestFaceColour),
        static_cast<long long>(highestFaceColour), static_cast<long long>(maxObjectSize));
    const FlightState start;
    std::printf("export const start = Object.freeze({ x: %d, y: %d, z: %d, heading: %d });\n", start.posX, start.posY,
                start.posZ, start.heading);
    std::printf("export const standardColours = Object.freeze([");
    for (const uint32_t colour : standardColours) std::printf("0x%06x, ", static_cast<unsigned>(colour));
    std::printf("]);\nexport const pageWidth = %d;\nexport const pageHeight = %d;\n", pageWidth, pageHeight);
    return 0;
}
