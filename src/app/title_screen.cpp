#include "app/title_screen.h"

#include "app/program.h"

namespace tarnwick {

bool showTitleScreen(Program& program) {
    for (std::string_view line : titleLines) program.display.printLine(line);
    // No delay between polls: whatever paces the wait is the backend's.
    while (pollKey(program).empty()) {
        if (program.keyboard.endRequested()) return false;
    }
    return true;
}

}  // namespace tarnwick
