#include "render/scene_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "common/angle_tables.h"
#include "flight/flight_state.h"
#include "render/built_in_world.h"
#include "render/frame_tables.h"
#include "render/view_transform.h"
#include "world/world_tables.h"

namespace tarnwick {
namespace {

struct Point3 {
    int16_t x, y, z;
};

// A hand-built world seen from the origin, looking along +z.
class ScenePass : public ::testing::Test {
protected:
    ScenePass() {
        sizeTables(world, frame);
        buildAngleTables(angles);
        flight.posX = flight.posY = flight.posZ = 0;
        flight.prevX = flight.prevY = flight.prevZ = 0;
        flight.heading = 0;
    }

    int16_t vertex(Point3 p) {
        const int16_t v = ++world.vertexCount;
        world.vertices[v] = ShapeVertex{p.x, p.y, p.z};
        return v;
    }

    // A square of edge 20 square to z, centred on the base, with the normal
    // tip where given; or, with corners given, a face of those corners.
    int16_t face(Point3 base, Point3 tip, int corners = 4) {
        const int16_t f = ++world.faceDefCount;
        FaceDef& d = world.faceDefs[f];
        d.cornerCount = static_cast<int16_t>(corners);
        const Point3 square[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
        for (int k = 1; k <= corners; ++k) {
            const Point3& s = square[(k - 1) % 4];
            d.entries[k] = vertex({static_cast<int16_t>(base.x + s.x), static_cast<int16_t>(base.y + s.y), base.z});
        }
        d.entries[corners + 1] = vertex(base);
        d.entries[corners + 2] = vertex(tip);
        d.colour = 8;
        return f;
    }

    void object(Point3 at, int32_t radiusSq, std::initializer_list<int16_t> faces) {
        WorldObject& o = world.objects[++world.objectCount];
        o.x = at.x;
        o.y = at.y;
        o.z = at.z;
        o.radiusSq = radiusSq;
        for (int16_t f : faces) o.faceIndex[++o.faceCount] = f;
    }

    void run() {
        startFaceList(frame);
        scenePass(flight, world, angles, takeViewBasis(angles, flight), frame);
    }

    WorldTables world;
    FrameTables frame;
    AngleTables angles;
    FlightState flight;
};

// The object sits 100 ahead, and from the previous position it lies behind;
// its face stands 1000 beyond it.
TEST_F(ScenePass, CollisionBouncesButKeepsTheFrontTestOfTheOldOffsets) {
    struct Case {
        int32_t radiusSq;
        int16_t speed;
        int16_t speedAfter;
        int16_t posZ;
        int16_t depth;
    };
    // clang-format off
    constexpr Case cases[] = {
        {10000, 10, 10, 0, 1100},        // dist2 equal to radiusSq: no collision
        {10001, 10, -10, 150, 950},      // one more: bounce, faces seen from the restored position
        {10001, -32768, -32768, 150, 950},  // the negation wraps
    };
    // clang-format on
    object({0, 0, 100}, 0, {face({0, 0, 1000}, {0, 0, 990})});
    for (const Case& c : cases) {
        world.objects[1].radiusSq = c.radiusSq;
        flight.posZ = 0;
        flight.prevZ = 150;
        flight.speed = c.speed;
        run();
        EXPECT_EQ(flight.speed, c.speedAfter) << c.radiusSq;
        EXPECT_EQ(flight.posZ, c.posZ) << c.radiusSq;
        EXPECT_EQ(flight.posX, 0);
        ASSERT_EQ(frame.visibleFaceCount, 1) << c.radiusSq;
        EXPECT_EQ(frame.screenFaces[1].depth, c.depth) << c.radiusSq;
    }
}

TEST_F(ScenePass, ObjectMustBeAheadAfterRounding) {
    // At heading 30 an object 1 to the side is 0.5 ahead (rounds to 0) and
    // one 3 to the side is 1.5 ahead (rounds to 2). The face is ahead in both.
    flight.heading = 30;
    struct Case {
        int16_t dx;
        int16_t faces;
    };
    constexpr Case cases[] = {{1, 0}, {3, 1}};
    for (const Case& c : cases) {
        world = WorldTables{};
        sizeTables(world, frame);
        object({c.dx, 0, 0}, 0, {face({static_cast<int16_t>(-c.dx), 0, 1000}, {static_cast<int16_t>(-c.dx), 0, 990})});
        run();
        EXPECT_EQ(frame.visibleFaceCount, c.faces) << c.dx;
    }
}

TEST_F(ScenePass, FaceTurnsAwayOnlyWhenItsTipIsFarther) {
    // The base is 1000 away; (600, 0, 800) is exactly as far.
    struct Case {
        Point3 tip;
        bool listed;
    };
    constexpr Case cases[] = {{{0, 0, 890}, true}, {{600, 0, 700}, true}, {{600, 0, 701}, false}};
    for (const Case& c : cases) {
        world = WorldTables{};
        sizeTables(world, frame);
        object({0, 0, 100}, 0, {face({0, 0, 900}, c.tip)});
        run();
        EXPECT_EQ(frame.visibleFaceCount, c.listed ? 1 : 0) << c.tip.x << "," << c.tip.z;
    }
}

TEST_F(ScenePass, CentreOffScreenMakesNoFaceAndProjectsNoCorner) {
    object({0, 0, 100}, 0, {face({1000, 0, 900}, {990, 0, 890})});
    run();
    EXPECT_EQ(frame.visibleFaceCount, 0);
    EXPECT_EQ(frame.depthOrder[1], 0);
    EXPECT_EQ(frame.vertexCache.touchedCount, 0);
}

TEST_F(ScenePass, OffsetsWrapInSixteenBits) {
    // 5536 + 30000 - (-30000) is 65536, which wraps to 0: the face centre
    // lies straight ahead.
    flight.posX = flight.prevX = -30000;
    object({30000, 0, 100}, 0, {face({5536, 0, 900}, {5536, 0, 890})});
    run();
    ASSERT_EQ(frame.visibleFaceCount, 1);
    const ScreenFace& s = frame.screenFaces[1];
    EXPECT_EQ(s.pointX[5], 160);
    EXPECT_EQ(s.pointY[5], 100);
    EXPECT_EQ(s.depth, 1000);
}

TEST_F(ScenePass, FacesThatWouldNotFitAreLeftOut) {
    // Twelve corners and the centre fill point slots 1 to 13; thirteen do not fit.
    const int16_t twelve = face({0, 0, 900}, {0, 0, 890}, 12);
    const int16_t thirteen = face({0, 0, 900}, {0, 0, 890}, 13);
    object({0, 0, 100}, 0, {thirteen, twelve});
    run();
    ASSERT_EQ(frame.visibleFaceCount, 1);
    EXPECT_EQ(frame.screenFaces[1].pointCount, 12);
    EXPECT_EQ(frame.screenFaces[1].pointX[13], 160);

    // 800 visible faces: DepthOrder has room for 799 and the end marker.
    world = WorldTables{};
    sizeTables(world, frame);
    const int16_t f = face({0, 0, 900}, {0, 0, 890});
    for (int i = 0; i < 80; ++i) object({0, 0, 100}, 0, {f, f, f, f, f, f, f, f, f, f});
    run();
    EXPECT_EQ(frame.visibleFaceCount, visibleFaceLimit);
    EXPECT_EQ(frame.depthOrder[tableCapacity], 0);
}

TEST(ScenePassBuiltIn, CubeProjectsEachVisibleCornerOnce) {
    // Object 1 alone, from the start: its top, its -x side and its +z side
    // face the helicopter, 12 corners on 7 distinct vertices.
    BuiltInWorld w;
    w.world.objectCount = 1;
    w.runScenePass();
    EXPECT_EQ(w.frame.visibleFaceCount, 3);
    const VertexCache& cache = w.frame.vertexCache;
    ASSERT_EQ(cache.touchedCount, 7);
    std::vector<int16_t> touched(cache.touched.begin() + 1, cache.touched.begin() + 8);
    std::sort(touched.begin(), touched.end());
    EXPECT_EQ(touched, (std::vector<int16_t>{1, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(std::all_of(cache.done.begin(), cache.done.end(), [](int16_t d) { return d == 0; }));
}

TEST(ScenePassBuiltIn, NothingAheadListsNothing) {
    BuiltInWorld w;
    w.flight.heading = 270;  // every object lies behind
    w.runScenePass();
    EXPECT_EQ(w.frame.visibleFaceCount, 0);
    EXPECT_EQ(w.frame.depthOrder[1], 0);
}

TEST(ScenePassBuiltIn, FirstFrameFromTheStart) {
    BuiltInWorld w;
    w.flight.speed = 10;  // a bounce would reverse it
    w.runScenePass();
    EXPECT_EQ(w.flight.speed, 10);
    EXPECT_EQ(w.flight.posX, -1000);
    ASSERT_EQ(w.frame.visibleFaceCount, 29);

    auto points = [&](int16_t s) {
        const ScreenFace& f = w.frame.screenFaces[s];
        std::vector<std::pair<int16_t, int16_t>> out;
        for (int k = 1; k <= f.pointCount + 1; ++k) out.emplace_back(f.pointX[k], f.pointY[k]);
        return out;
    };
    const ScreenFace& top = w.frame.screenFaces[1];
    EXPECT_EQ(top.depth, 1000);
    EXPECT_EQ(top.colour, 7);
    EXPECT_EQ(top.pointCount, 4);
    using P = std::vector<std::pair<int16_t, int16_t>>;
    EXPECT_EQ(points(1), (P{{227, 110}, {246, 110}, {255, 111}, {234, 111}, {240, 110}}));
    // Seen edge-on: all on one row, the centre on the outline.
    EXPECT_EQ(points(15), (P{{153, 107}, {167, 107}, {167, 107}, {153, 107}, {160, 107}}));

    const std::vector<int16_t>& order = w.frame.depthOrder;
    EXPECT_EQ(std::vector<int16_t>(order.begin() + 1, order.begin() + 5), (std::vector<int16_t>{28, 26, 29, 27}));
    std::vector<int16_t> depths;
    for (int i = 1; i <= 4; ++i) depths.push_back(w.frame.screenFaces[order[i]].depth);
    EXPECT_EQ(depths, (std::vector<int16_t>{4400, 4400, 4150, 4150}));
    EXPECT_EQ(std::vector<int16_t>(order.begin() + 28, order.begin() + 31), (std::vector<int16_t>{11, 2, 0}));
    for (int i = 2; i <= 29; ++i) {
        EXPECT_GE(w.frame.screenFaces[order[i - 1]].depth, w.frame.screenFaces[order[i]].depth) << i;
    }
}

}  // namespace
}  // namespace tarnwick
