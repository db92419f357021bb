/*
 * Polls the program's keyboard, refreshing first while drawing on the shown page.
 */
#include "app/program.h"

namespace tarnwick {

KeyText pollKey(Program& program) {
    if (program.display.drawPage() == program.display.shownPage()) program.display.refresh();
    return program.keyboard.pollKey();
}

}  // namespace tarnwick
