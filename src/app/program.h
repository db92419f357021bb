#pragma once

#include <memory>

#include "app/flight_state.h"
#include "cockpit/instrument_panel.h"
#include "input/input_devices.h"
#include "input/joystick.h"
#include "input/key_queue.h"
#include "input/keyboard.h"
#include "display/page_output.h"
#include "display/raster_display.h"
#include "render/angle_tables.h"
#include "world/world_reader.h"
#include "world/world_tables.h"

namespace tarnwick {

// The devices a backend hands to the program. Any of them may be null: no
// output shows nothing, no key source types nothing, no joystick reads 0 on
// every axis and no button, no ticker never ticks. The joystick listener,
// if any, hears every joystick value the program reads.
struct Backend {
    PageOutput* output = nullptr;
    KeySource* keys = nullptr;
    JoystickDevice* joystick = nullptr;
    ButtonTicker* ticker = nullptr;
    JoystickListener* joystickListener = nullptr;
};

// Everything the system holds, made once at start-up and kept for the run.
struct Program {
    explicit Program(const Backend& backend)
        : display(backend.output),
          keyboard(backend.keys),
          joystick(backend.joystick, backend.ticker, backend.joystickListener) {}

    RasterDisplay display;
    Keyboard keyboard;
    Joystick joystick;
    WorldReader reader;
    WorldTables world;
    FrameTables frame;
    AngleTables angles;
    PanelImage panel{};
    FlightState flight;
};

// The key poll as the program uses it. While the drawing page is the shown
// page the output is refreshed first, so what is being drawn (the title, the
// first frame) is on view while the program polls.
KeyText pollKey(Program& program);

}  // namespace tarnwick
