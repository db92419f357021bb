#include "render/face_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <utility>

#include "display/raster_display.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "drawing/pixel.h"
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
    LineRecord outline{faceOutlineLines};
    WorldTables world;
    FrameTables frame;
};

TEST_F(FacePainting, FillsWithinTheOutlineAndLeavesItInZero) {
    drawPicture(*display, Picture(std::vector<std::string>(8, std::string(10, 'e'))), 0, 0);
    listFace({{2, 1}, {8, 1}, {8, 6}, {2, 6}, {5, 3}}, 8);
    paintFaces(*display, queue, outline, frame);
    // clang-format off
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
    // clang-format on
    EXPECT_EQ(readPicture(*display, 0, 0, 10, 8), after);
}

TEST_F(FacePainting, FaceOnOneRowIsOutlinedOnly) {
    drawPicture(*display, Picture(std::vector<std::string>(3, std::string(20, 'e'))), 150, 106);
    listFace({{153, 107}, {167, 107}, {167, 107}, {153, 107}, {160, 107}}, 8);
    paintFaces(*display, queue, outline, frame);
    // clang-format off
    const Picture after = {
        "eeeeeeeeeeeeeeeeeeee",
        "eee...............ee",
        "eeeeeeeeeeeeeeeeeeee",
    };
    // clang-format on
    EXPECT_EQ(readPicture(*display, 150, 106, 20, 3), after);
}

TEST_F(FacePainting, CentreOffThePageIsNotFilled) {
    drawPicture(*display, Picture(std::vector<std::string>(15, std::string(15, 'd'))), 305, 93);
    listFace({{310, 95}, {330, 95}, {330, 105}, {310, 105}, {320, 100}}, 8);
    paintFaces(*display, queue, outline, frame);
    // clang-format off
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
    // clang-format on
    EXPECT_EQ(readPicture(*display, 305, 93, 15, 15), after);
}

TEST_F(FacePainting, CentreAlreadyInTheFaceColourIsFilledTwice) {
    // A farther face of the same colour crosses the middle: a fill in 8
    // alone would stop at its rows, which hold 8 throughout.
    // clang-format off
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
    // clang-format on
    drawPicture(*display, before, 0, 0);
    listFace({{1, 1}, {10, 1}, {10, 9}, {1, 9}, {5, 5}}, 8);
    paintFaces(*display, queue, outline, frame);
    // clang-format off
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
    // clang-format on
    EXPECT_EQ(readPicture(*display, 0, 0, 12, 11), after);
}

// The painting as first written: both outlines drawn line by line.
void referencePaintFace(RasterDisplay& display, FillQueue& queue, const ScreenFace& face) {
    const int n = face.pointCount;
    auto outline = [&](int16_t attribute) {
        for (int k = 1; k <= n; ++k) {
            const int next = k < n ? k + 1 : 1;
            drawLine(display, PixelPoint{face.pointX[k], face.pointY[k]},
                     PixelPoint{face.pointX[next], face.pointY[next]}, attribute);
        }
    };
    const int16_t cx = face.pointX[n + 1];
    const int16_t cy = face.pointY[n + 1];
    outline(15);
    int16_t centre = readPixel(display, cx, cy);
    for (auto [x, y] :
         {std::pair{cx, int16_t(cy + 1)}, {cx, int16_t(cy - 1)}, {int16_t(cx + 1), cy}, {int16_t(cx - 1), cy}})
        if (readPixel(display, x, y) == 15) centre = 15;
    if (centre == face.colour) floodFill(display, queue, cx, cy, 14, 15);
    if (centre < 15) floodFill(display, queue, cx, cy, face.colour, 15);
    outline(0);
}

// Random faces of 3 to 12 corners, many of them reaching far off the page,
// each painted over the last: the second outline drawn from the record
// leaves the page as drawing every edge again does. The last faces zigzag
// from edge to edge, the longest outlines the record must hold. Each time
// the box paintFaces gives holds every pixel it changed.
TEST_F(FacePainting, SecondOutlineCoversWhatDrawingItAgainWould) {
    std::mt19937 random(1221);
    auto coordinate = [&](int extent) {
        return static_cast<int16_t>(random() % 4 == 0 ? static_cast<int>(random() % 2000) - 1000
                                                      : static_cast<int>(random() % extent));
    };
    RasterDisplay expected;
    expected.setMode();
    drawPicture(*display, Picture(std::vector<std::string>(200, std::string(320, 'e'))), 0, 0);
    expected.drawing() = display->drawing();
    for (int face = 0; face < 300; ++face) {
        startFaceList(frame);
        ScreenFace& f = frame.screenFaces[1];
        f.pointCount = static_cast<int16_t>(face >= 290 ? drawableCornerLimit : 3 + random() % 10);
        for (int k = 1; k <= f.pointCount; ++k) {
            f.pointX[k] = face >= 290 ? static_cast<int16_t>(k % 2 ? -5 : 330) : coordinate(pageWidth);
            f.pointY[k] = face >= 290 ? static_cast<int16_t>(random() % pageHeight) : coordinate(pageHeight);
        }
        f.pointX[f.pointCount + 1] = static_cast<int16_t>(random() % (pageWidth + 1));
        f.pointY[f.pointCount + 1] = static_cast<int16_t>(random() % (pageHeight + 1));
        f.colour = static_cast<int16_t>(random() % 16);
        frame.visibleFaceCount = 1;
        frame.depthOrder[1] = 1;
        const Page before = display->drawing();
        const PixelBox changed = paintFaces(*display, queue, outline, frame);
        referencePaintFace(expected, queue, f);
        ASSERT_TRUE(display->drawing() == expected.drawing()) << "face " << face;
        // What it says it may have changed holds all it did change.
        for (int i = 0; i < pagePixels; ++i) {
            if (before[i] == display->drawing()[i]) continue;
            const int x = i % pageWidth, y = i / pageWidth;
            ASSERT_TRUE(changed.holds(x, y))
                << "face " << face << ": pixel " << x << ',' << y << " changed outside the box";
        }
    }
}

TEST(FacePaintingBuiltIn, FirstFrameLeavesNoBorderAttribute) {
    BuiltInWorld w;
    w.runScenePass();
    Page& page = w.display->drawing();
    std::fill(page.begin(), page.begin() + pixelIndex(0, 100), 13);
    std::fill(page.begin() + pixelIndex(0, 100), page.end(), 14);
    paintFaces(*w.display, w.queue, w.outline, w.frame);
    EXPECT_EQ(std::count(page.begin(), page.end(), 15), 0);
    // The cubes' sides and the pyramids are filled; the cubes' tops, seen
    // almost edge-on from this height, stay outlines.
    for (uint8_t colour : {uint8_t{2}, uint8_t{8}}) {
        EXPECT_GT(std::count(page.begin(), page.end(), colour), 0) << int(colour);
    }
}

}  // namespace
}  // namespace tarnwick
