#pragma once

#include "input/key_queue.h"

namespace tarnwick {

class RasterDisplay;
class Keyboard;

// The key poll as the program uses it. While the drawing page is the shown
// page the output is refreshed first, so what is being drawn (the title, the
// first frame) is on view while the program polls.
KeyText pollKey(RasterDisplay& display, Keyboard& keyboard);

}  // namespace tarnwick
