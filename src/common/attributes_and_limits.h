#pragma once

#include <cstdint>

namespace tarnwick {

// The attributes and the limits that tie the stages of a frame together:
// what a pixel's attribute means to every stage, and how much each table,
// the stick's band and the panel strip hold. Each stage draws over
// what the stages before it left on the page, and each sizes its tables for
// what the others put in them; a change to one of these is a change to
// several stages at once.

// --- Attributes with a meaning across stages --------------------------------

// The border every fill of a frame stops at: the face outlines and the
// cockpit outline are drawn in it. A stage leaves none of it behind (the
// horizon draws none, each face is outlined again in coverAttribute), so
// the cockpit's surround fills meet no border but their own outline.
constexpr int16_t borderAttribute = 15;
// What covers: the faces' second outline, the cockpit surround and struts.
constexpr int16_t coverAttribute = 0;
// The sky and the ground behind every frame. The horizon line is ground, so
// the ground fill merges with it and the sky fill stops at it.
constexpr int16_t skyAttribute = 13;
constexpr int16_t groundAttribute = 14;

// --- Table limits --------------------------------------------------------------

// Every world and per-frame table holds records 1 to tableCapacity; index 0
// is never filled.
constexpr int tableCapacity = 800;
// DepthOrder lists the visible faces and then an end marker, all within its
// positions 1 to tableCapacity: one position goes to the marker.
constexpr int visibleFaceLimit = tableCapacity - 1;
// A ScreenFace's point slots 0 to 13 hold its corners in 1 to n and its
// centre in n + 1; slot 0 is never used. A face of more corners is left out.
constexpr int pointSlots = 14;
constexpr int drawableCornerLimit = pointSlots - 2;

// --- The stick -----------------------------------------------------------------

// Axis readings from axisLow to axisHigh, both included, are the stick at
// rest; below is left or forward, above right or back. Hosts put a centred
// stick in the middle of the band and full deflection as far outside it
// again.
constexpr int16_t axisLow = 50;
constexpr int16_t axisHigh = 100;
constexpr uint8_t stickRest = (axisLow + axisHigh) / 2;  // 75
constexpr uint8_t stickLow = 0;
constexpr uint8_t stickHigh = 2 * stickRest;  // 150

// --- The instrument panel ------------------------------------------------------

// The panel strip, both corners included: 161 x 40 pixels.
constexpr int16_t panelLeft = 80;
constexpr int16_t panelTop = 160;
constexpr int16_t panelRight = 240;
constexpr int16_t panelBottom = 199;
// The buffer the strip is captured into is the system's own: words 0 to
// 1800, a round size given once, larger than the 3364 bytes the capture of
// 161 x 40 writes (the instrument panel checks that it is large enough).
// The capture and the put take the image's size from its header and only
// check that the buffer holds it, so the spare bytes are never used.
constexpr int panelImageWords = 1800 + 1;
constexpr int panelImageBytes = 2 * panelImageWords;  // 3602

}  // namespace tarnwick
