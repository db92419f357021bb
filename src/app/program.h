#pragma once

#include <cstdint>
#include <span>

#include "app/backend.h"
#include "cockpit/instrument_panel.h"
#include "cockpit/shortcuts/frame_overlay.h"
#include "cockpit/shortcuts/horizon_table.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "flight/flight_state.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "render/face_painting.h"
#include "render/frame_tables.h"
#include "world/world_data.h"
#include "world/world_reader.h"
#include "world/world_tables.h"

namespace tarnwick {

// Everything the system holds, made once at start-up and kept for the run.
// Each step is handed only the parts it works on. The world stream is the
// built-in one unless a host hands another, already checked against every
// table limit; it must outlive the program.
struct Program {
    explicit Program(const Backend& backend, std::span<const int32_t> worldStream = worldData())
        : display(backend.output),
          keyboard(backend.keys),
          joystick(backend.joystick, backend.ticker, backend.joystickListener),
          reader(worldStream) {}

    RasterDisplay display;
    FillQueue fillQueue;
    LineRecord faceOutline{faceOutlineLines};
    Keyboard keyboard;
    Joystick joystick;
    WorldReader reader;
    WorldTables world;
    FrameTables frame;
    AngleTables angles;
    PanelImage panel{};
    HorizonTable horizonTable;
    FrameOverlay frameOverlay;
    FlightState flight;
    // The page the next page swap makes the drawing page, always 0 or 1. It
    // starts at 1, so the first frame is drawn on the shown page 0.
    int16_t nextDrawPage = 1;
};

}  // namespace tarnwick
