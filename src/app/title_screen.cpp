#include "app/title_screen.h"

#include "app/key_poll.h"
#include "display/raster_display.h"
#include "input/keyboard.h"

namespace tarnwick {

bool showTitleScreen(RasterDisplay& display, Keyboard& keyboard) {
    for (std::string_view line : titleLines) display.printLine(line);
    // No delay between polls: whatever paces the wait is the host's.
    while (pollKey(display, keyboard).empty()) {
        if (keyboard.endRequested()) return false;
    }
    return true;
}

}  // namespace tarnwick
