#include "render/insert_by_depth.h"

#include "render/frame_tables.h"
#include "world/world_tables.h"

namespace tarnwick {

void insertByDepth(FrameTables& frame, int16_t s) {
    const int16_t d = frame.screenFaces[s].depth;
    // The end marker (ScreenFace 0, depth 0) stops the scan for any positive
    // depth by itself. A centre behind the eye has a negative depth; the
    // scan stops at the marker for it too, so such a face is painted after
    // every face in front of the eye.
    int j = 1;
    while (frame.depthOrder[j] != 0 && frame.screenFaces[frame.depthOrder[j]].depth > d) ++j;
    for (int k = s; k >= j; --k) frame.depthOrder[k + 1] = frame.depthOrder[k];
    frame.depthOrder[j] = s;
}

}  // namespace tarnwick
