#pragma once

#include <cstdint>

#include "common/attributes_and_limits.h"
#include "drawing/line.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class FillQueue;
class HorizonTable;
class RasterDisplay;
struct AngleTables;

// Half the page width: the line rises tan(bank) x 160 from the centre column
// to either end.
constexpr float bankScale = 160.0f;
// The row of the view axis, where a level view puts the horizon.
constexpr int16_t horizonRow = 100;
// Where the horizon's two fills start: ground below the line, then sky above.
constexpr PixelPoint groundSeed{160, 190};
constexpr PixelPoint skySeed{160, 10};

// How far the bank lowers the right end of the line (and raises the left).
int16_t bankOffset(const AngleTables& tables, int16_t bankAngle);
// How far the pitch raises the line where it crosses the centre column.
int16_t pitchOffset(const AngleTables& tables, int16_t pitchAngle);

// The background of every frame: the drawing page cleared, the horizon line,
// then ground below it and sky above it. For an attitude the table holds it
// writes the table's rows instead, which cover every pixel, so the clear is
// left out too (the clear also homes the text cursor, which nothing prints
// with in flight); an attitude is learnt the first time it is drawn. Gives
// the box outside which the page holds nothing but the table's sky and
// ground: empty where the rows were written, else the whole page.
PixelBox drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                     int16_t bankAngle, int16_t pitchAngle);

// The line and the two fills themselves, on a cleared page.
void drawHorizonByFills(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                        int16_t pitchAngle);

}  // namespace tarnwick
