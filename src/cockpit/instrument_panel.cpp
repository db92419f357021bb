#include "cockpit/instrument_panel.h"

#include "common/angle_tables.h"
#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/image.h"
#include "drawing/line.h"
#include "drawing/pixel.h"
#include "render/view_transform.h"
#include "world/world_tables.h"

namespace tarnwick {

static_assert(rasterImageBytes(panelRight - panelLeft + 1, panelBottom - panelTop + 1) <= panelImageBytes,
              "the panel's capture fits its buffer");

namespace {

constexpr int16_t lastAngle = 360;  // 0 and 360 both drawn; they fall on the same pixels

// A dot at the given distance from the dial's centre towards angle a: 0 is
// straight below the centre, 90 to its right. Worked in double, handed to
// the display in single precision.
void plotDialDot(RasterDisplay& display, const DialSpec& dial, int distance, const AngleTables& tables, int a) {
    const float x = static_cast<float>(dial.centreX + distance * static_cast<double>(tables.sinTable[a]));
    const float y = static_cast<float>(dial.centreY + distance * static_cast<double>(tables.cosTable[a]));
    plotPoint(display, x, y, dial.colour);
}

}  // namespace

void buildPanel(RasterDisplay& display, const WorldTables& world, const AngleTables& tables, PanelImage& panel) {
    for (int i = 1; i <= world.dialCount; ++i) {
        const DialSpec& dial = world.dials[i];
        plotPoint(display, dial.centreX, dial.centreY, dial.colour);
        for (int a = 0; a <= lastAngle; ++a) {
            if (a % tickSpacing == 0) plotDialDot(display, dial, dial.radius - tickInset, tables, a);
            plotDialDot(display, dial, dial.radius, tables, a);
        }
    }
    captureRect(display, panelLeft, panelTop, panelRight, panelBottom, panel);
}

void drawPanel(RasterDisplay& display, const PanelImage& panel, const WorldTables& world, const ViewBasis& basis,
               bool stripWritten) {
    if (!stripWritten) putImage(display, panelLeft, panelTop, panel, putReplace);
    // The needle points away from the rim dot of the heading: up at 0, left
    // at 90, so it always shows where +z lies relative to the nose.
    const DialSpec& dial = world.dials[needleDial];
    const FloatPoint offset{
        static_cast<float>(-dial.radius * static_cast<double>(basis.sinHeading) / needleDivisor),
        static_cast<float>(-dial.radius * static_cast<double>(basis.cosHeading) / needleDivisor),
    };
    drawLineBy(display, PixelPoint{dial.centreX, dial.centreY}, offset, needleAttribute);
}

}  // namespace tarnwick
