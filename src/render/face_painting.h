#pragma once

namespace tarnwick {

class RasterDisplay;
class FillQueue;
struct FrameTables;

// Paints the listed faces far to near on the drawing page: each outlined in
// attribute 15, flood-filled in its colour from its centre within that
// outline, then outlined again in 0, so no 15 is left behind.
void paintFaces(RasterDisplay& display, FillQueue& queue, const FrameTables& frame);

}  // namespace tarnwick
