#pragma once

#include "common/attributes_and_limits.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class RasterDisplay;
class FillQueue;
class LineRecord;
struct FrameTables;

// The lines of one face's outline: a face of more corners is never listed,
// so the record of its outline holds at most this many lines.
constexpr int faceOutlineLines = drawableCornerLimit;

// Paints the listed faces far to near on the drawing page: each outlined in
// attribute 15, flood-filled in its colour from its centre within that
// outline, then outlined again in 0, so no 15 is left behind. The outline
// record (room for faceOutlineLines lines) keeps the pixels of the face in
// hand between its two outlines. Gives the box of the page holding every
// pixel it may have changed, for the steps after it to know where the page
// may differ from what they left.
PixelBox paintFaces(RasterDisplay& display, FillQueue& queue, LineRecord& outline, const FrameTables& frame);

}  // namespace tarnwick
