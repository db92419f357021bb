/*
 * Polls for a key; once the drawing and shown pages differ, no refresh comes first.
 */
#include "app/key_poll.h"

#include "display/raster_display.h"
#include "input/keyboard.h"

namespace tarnwick {

KeyText pollKey(RasterDisplay& display, Keyboard& keyboard) {
    if (display.drawPage() == display.shownPage()) display.refresh();
    return keyboard.pollKey();
}

}  // namespace tarnwick
