#include "render/face_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "render/built_in_world.h"
#include "render/frame_tables.h"
#include "render/insert_by_depth.h"
#include "render/scene_pass.h"
#include "support/picture.h"
#include "world/world_tables.h"

namespace tarnwick {
namespace {

// 'd' sky 13, 'e' ground 14, '8' the face colour, '.' 0, '#' 15.
class FacePainting : public ::testing::Test {
protected:
    FacePainting() {
        display->setMode();
        sizeTables(world, frame);
        startFaceList(frame);
    }

    // Lists a face with the given corners, centre last.
    void listFace(std::initializer_list<std::pair<int16_t, int16_t>> points, int16_t colour) {
        const int16_t s = ++frame.visibleFaceCount;
        ScreenFace& f = frame.screenFaces[s];
        f.pointCount = static_cast<int16_t>(points.size() - 1);
        int k = 0;
        for (const auto& [x, y] : points) {
            ++k;
            f.pointX[k] = x;
            f.pointY[k] = y;
        }
        f.colour = colour;
        f.depth = 100;
        insertByDepth(frame, s);
    }

    std::unique_ptr<RasterDisplay> display = std::make_unique<RasterDisplay>();
    FillQueue queue;
    WorldTables world;
    FrameTables frame;
};

TEST_F(FacePainting, FillsWithinTheOutlineAndLeavesItInZero) {
    drawPicture(*display, Picture(std::vector<std::string>(8, std::string(10, 'e'))), 0, 0);
    listFace({{2, 1}, {8, 1}, {8, 6}, {2, 6}, {5, 3}}, 8);
    paintFaces(*display, queue, frame);
    const Picture after = {
        "eeeeeeeeee",
        "ee.......e",
        "ee.88888.e",
        "ee.88888.e",
        "ee.88888.e",
        "ee.88888.e",
        "ee.......e",
        "eeeeeeeeee",
    };
    EXPECT_EQ(readPicture(*display, 0, 0, 10, 8), after);
}

TEST_F(FacePainting, FaceOnOneRowIsOutlinedOnly) {
    drawPicture(*display, Picture(std::vector<std::string>(3, std::string(20, 'e'))), 150, 106);
    listFace({{153, 107}, {167, 107}, {167, 107}, {153, 107}, {160, 107}}, 8);
    paintFaces(*display, queue, frame);
    const Picture after = {
        "eeeeeeeeeeeeeeeeeeee",
        "eee...............ee",
        "eeeeeeeeeeeeeeeeeeee",
    };
    EXPECT_EQ(readPicture(*display, 150, 106, 20, 3), after);
}

TEST_F(FacePainting, CentreOffThePageIsNotFilled) {
    drawPicture(*display, Picture(std::vector<std::string>(15, std::string(15, 'd'))), 305, 93);
    listFace({{310, 95}, {330, 95}, {330, 105}, {310, 105}, {320, 100}}, 8);
    paintFaces(*display, queue, frame);
    const Picture after = {
        "ddddddddddddddd",
        "ddddddddddddddd",
        "ddddd..........",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd.ddddddddd",
        "ddddd..........",
        "ddddddddddddddd",
        "ddddddddddddddd",
    };
    EXPECT_EQ(readPicture(*display, 305, 93, 15, 15), after);
}

TEST_F(FacePainting, CentreAlreadyInTheFaceColourIsFilledTwice) {
    // A farther face of the same colour crosses the middle: a fill in 8
    // alone would stop at its rows, which hold 8 throughout.
    const Picture before = {
        "dddddddddddd",
        "dddddddddddd",
        "dddddddddddd",
        "............",
        "888888888888",
        "888888888888",
        "888888888888",
        "............",
        "dddddddddddd",
        "dddddddddddd",
        "dddddddddddd",
    };
    drawPicture(*display, before, 0, 0);
    listFace({{1, 1}, {10, 1}, {10, 9}, {1, 9}, {5, 5}}, 8);
    paintFaces(*display, queue, frame);
    const Picture after = {
        "dddddddddddd",
        "d..........d",
        "d.88888888.d",
        "..88888888..",
        "8.88888888.8",
        "8.88888888.8",
        "8.88888888.8",
        "..88888888..",
        "d.88888888.d",
        "d..........d",
        "dddddddddddd",
    };
    EXPECT_EQ(readPicture(*display, 0, 0, 12, 11), after);
}

TEST(FacePaintingBuiltIn, FirstFrameLeavesNoBorderAttribute) {
    BuiltInWorld w;
    w.runScenePass();
    Page& page = w.display->drawing();
    std::fill(page.begin(), page.begin() + pixelIndex(0, 100), 13);
    std::fill(page.begin() + pixelIndex(0, 100), page.end(), 14);
    paintFaces(*w.display, w.queue, w.frame);
    EXPECT_EQ(std::count(page.begin(), page.end(), 15), 0);
    // The cubes' sides and the pyramids are filled; the cubes' tops, seen
    // almost edge-on from this height, stay outlines.
    for (uint8_t colour : {uint8_t{2}, uint8_t{8}}) {
        EXPECT_GT(std::count(page.begin(), page.end(), colour), 0) << int(colour);
    }
}

}  // namespace
}  // namespace tarnwick
