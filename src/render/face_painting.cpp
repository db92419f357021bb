#include "render/face_painting.h"

namespace tarnwick {

void paintFaces(RasterDisplay&, const FrameTables&) {}

}  // namespace tarnwick
