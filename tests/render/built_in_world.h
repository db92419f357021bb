/*
 * Sets up a raster display, world, frame and angle tables in its constructor, then lets a test
 * adjust flight before running a scene pass that lists the visible faces in frame.
 */
#pragma once

#include <memory>

#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "flight/flight_state.h"
#include "render/face_painting.h"
#include "render/frame_tables.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"
#include "world/world_reader.h"
#include "world/world_tables.h"

namespace tarnwick {

// The built-in world loaded as start-up loads it, with a scene pass to run
// from any FlightState.
struct BuiltInWorld {
    BuiltInWorld() {
        display->setMode();
        WorldReader reader;
        loadDialsAndPalette(reader, world, *display);
        // Must come before loadShapes, since sizing zeroes the records the shapes go into.
        sizeTables(world, frame);
        buildAngleTables(angles);
        loadShapes(reader, world, *display);
    }

    void runScenePass() {
        // Empties the list of the last run; a bounce in the pass changes flight for the next one.
        startFaceList(frame);
        scenePass(flight, world, angles, takeViewBasis(angles, flight), frame);
    }

    std::unique_ptr<RasterDisplay> display = std::make_unique<RasterDisplay>();
    FillQueue queue;
    LineRecord outline{faceOutlineLines};
    WorldTables world;
    FrameTables frame;
    AngleTables angles;
    FlightState flight;
};

}  // namespace tarnwick
