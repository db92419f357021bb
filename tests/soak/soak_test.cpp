// A long flight over every kind of input, with the invariants of the flight
// model, the scene pass and the painted page checked after every frame. The
// pilot is a fixed-seed random generator and a small autopilot: random
// stick, button and key input, full speed until the position wraps, a full
// climb to the ceiling and down again, and a flight into every object. The
// same pilot flies the limits world (scripts/worlds/limits.world), whose
// every table is full.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start_up.h"
#include "common/conversions.h"
#include "flight/flight_state.h"
#include "hosts/recording/headless_input.h"
#include "hosts/shared/loaded_world.h"
#include "render/frame_tables.h"
#include "render/scene_pass.h"
#include "support/stepped_frame.h"
#include "world/world_tables.h"

namespace tarnwick {
namespace {

constexpr int64_t soakFrames = TARNWICK_SOAK_FRAMES;
constexpr uint64_t soakSeed = 0x7a3dd1e5c0ffee11ull;

// splitmix64: the same numbers with every compiler and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool percent(int p) { return below(100) < p; }

private:
    uint64_t state_;
};

constexpr uint8_t stickLow = 0;  // left, or forward
constexpr uint8_t stickRest = 75;
constexpr uint8_t stickHigh = 255;  // right, or back
// Readings at and around the rest bounds, and the ends of the scale.
constexpr uint8_t telling[] = {0, 1, 48, 49, 50, 51, 75, 99, 100, 101, 102, 200, 254, 255};

constexpr int16_t ceiling = 32767;
constexpr int16_t floorY = 50;

// A world the soak flies in, and how the pilot finds its way about it.
struct SoakWorld {
    std::string file;  // empty for the built-in world
    int64_t frames;
    // Above every sphere, for the flight from one object to the next.
    int16_t cruiseAltitude;
    // The approach to an object starts out from this point, so the last
    // stretch towards it passes no other.
    double centreX, centreZ;
    int randomFramesPerCycle;
    // The objects flown into, in order, chosen once the world is loaded.
    std::vector<int> (*targets)(const WorldTables& world);
};

std::vector<int> everyObject(const WorldTables& world) {
    std::vector<int> all;
    for (int i = 1; i <= world.objectCount; ++i) all.push_back(i);
    return all;
}

// The limits world's layers of discs shield one another, so a straight
// approach from outside reaches only the front layer and the columns
// behind. Of the front layer, only the discs of a radius of 43 or more: the
// approach holds its height within 25 of the disc's, and would pass by a
// smaller one.
std::vector<int> outsideObjects(const WorldTables& world) {
    int16_t front = INT16_MAX, back = INT16_MIN;
    for (int i = 1; i <= world.objectCount; ++i) {
        const WorldObject& o = world.objects[i];
        if (o.radiusSq == 0) continue;
        front = std::min(front, o.x);
        back = std::max(back, o.x);
    }
    std::vector<int> outside;
    for (int i = 1; i <= world.objectCount; ++i) {
        const WorldObject& o = world.objects[i];
        if (o.radiusSq >= 3 * 25 * 25 && (o.x == front || o.x == back)) outside.push_back(i);
    }
    return outside;
}

// Among the cubes, above their spheres, with the long random stretch.
const SoakWorld builtInSoak{"", soakFrames, 700, 300, 200, 20000, everyObject};

// Its frames are dearer, many with all 799 faces in view: 7/20 of the
// built-in world's count. Under the sanitizers that is 14000 frames, of
// which the first cycle of the tasks (every target, the wrap, the ceiling
// and the floor) takes some 10300. Cruising above the cloud and the
// columns, approaching out from the cloud's middle.
const SoakWorld limitsSoak{
    TARNWICK_SOURCE_DIR "/scripts/worlds/limits.world", soakFrames * 7 / 20, 1400, 600, 400, 2000, outsideObjects};

struct Input {
    uint8_t axis0 = stickRest;
    uint8_t axis1 = stickRest;
    bool climb = false;
    bool descend = false;
};

// The offsets the program forms, so the pilot takes the short way round the
// wrapping world.
int16_t towards(int16_t from, int32_t to) { return wrap16(to - from); }

double headingTo(const FlightState& f, int32_t x, int32_t z) {
    const double h = std::atan2(towards(f.posX, x), towards(f.posZ, z)) * 180.0 / 3.14159265358979;
    return h < 0 ? h + 360.0 : h;
}

double headingError(const FlightState& f, double wanted) {
    double e = wanted - f.heading;
    while (e > 180) e -= 360;
    while (e <= -180) e += 360;
    return e;
}

// The turn goes on by about turnRate^2 / 20 degrees once the stick is let go.
uint8_t steer(const FlightState& f, double wanted) {
    const double coast = f.turnRate * std::abs(f.turnRate) / 20.0;
    const double e = headingError(f, wanted) - coast;
    if (e > 2) return stickHigh;
    if (e < -2) return stickLow;
    return stickRest;
}

uint8_t drive(const FlightState& f, int16_t wanted) {
    if (f.speed < wanted) return stickLow;
    if (f.speed > wanted + 2) return stickHigh;
    return stickRest;
}

// Where the climb rate carries the helicopter once the buttons are let go.
int32_t settlingAltitude(const FlightState& f) {
    const int32_t c = f.climbRate;
    return f.posY + (c > 0 ? c * (c - 1) / 2 : -(c * (c + 1) / 2));
}

void holdAltitude(const FlightState& f, int32_t wanted, Input& in) {
    const int32_t settle = settlingAltitude(f);
    in.climb = settle < wanted - 20;
    in.descend = settle > wanted + 20;
}

double distanceTo(const FlightState& f, int32_t x, int32_t z) {
    return std::hypot(towards(f.posX, x), towards(f.posZ, z));
}

// The bounces the next scene pass must make from this state: each object
// whose sphere holds the position (the restored one after a hit) reverses
// the speed and puts the helicopter back.
struct Bounces {
    FlightState after;
    std::array<int16_t, tableCapacity + 1> objects{};
    int count = 0;
};

Bounces predictBounces(const FlightState& before, const WorldTables& world) {
    Bounces b;
    b.after = before;
    FlightState& f = b.after;
    for (int i = 1; i <= world.objectCount; ++i) {
        const WorldObject& o = world.objects[i];
        const int64_t dx = towards(f.posX, o.x), dy = towards(f.posY, o.y), dz = towards(f.posZ, o.z);
        if (o.radiusSq > dx * dx + dy * dy + dz * dz) {
            f.speed = wrap16(-f.speed);
            f.posX = f.prevX;
            f.posY = f.prevY;
            f.posZ = f.prevZ;
            b.objects[++b.count] = static_cast<int16_t>(i);
        }
    }
    return b;
}

bool even(int v) { return v % 2 == 0; }

// The ranges applyControls leaves; empty when all hold.
std::string flightRangeFault(const FlightState& f) {
    std::ostringstream why;
    if (f.heading < 0 || f.heading > 360) why << " heading";
    if (!even(f.turnRate) || f.turnRate < -14 || f.turnRate > 14) why << " turnRate";
    if (!even(f.speed) || f.speed < -24 || f.speed > 38) why << " speed";
    if (f.climbRate < -11 || f.climbRate > 11) why << " climbRate";
    if (f.posY < floorY) why << " posY";
    if (!even(f.bankAngle) || !((f.bankAngle >= 0 && f.bankAngle <= 14) || (f.bankAngle >= 346 && f.bankAngle <= 358)))
        why << " bankAngle";
    if (!((f.pitchAngle >= 0 && f.pitchAngle <= 19) || (f.pitchAngle >= 348 && f.pitchAngle <= 359)))
        why << " pitchAngle";
    return why.str();
}

bool attributesInRange(const Page& page) {
    uint8_t any = 0;
    for (uint8_t a : page) any |= a;
    return (any & 0xF0) == 0;
}

bool holds(const Page& page, uint8_t attribute) { return std::memchr(page.data(), attribute, page.size()) != nullptr; }

std::string describe(const FlightState& f) {
    std::ostringstream s;
    s << "pos (" << f.posX << ", " << f.posY << ", " << f.posZ << ") prev (" << f.prevX << ", " << f.prevY << ", "
      << f.prevZ << ") heading " << f.heading << " turnRate " << f.turnRate << " speed " << f.speed << " climbRate "
      << f.climbRate << " bank " << f.bankAngle << " pitch " << f.pitchAngle;
    return s.str();
}

// What the flight has been through, for the coverage checks at the end.
struct Coverage {
    std::array<int64_t, tableCapacity + 1> hitsOf{};
    int64_t bounces = 0;
    int64_t wraps = 0;
    int64_t ceilingFrames = 0;
    int64_t floorFrames = 0;
};

// Random input in stretches, and tasks the autopilot flies in a fixed cycle:
// into every object in table order, a run at full speed until the position
// wraps, a climb to the ceiling and back down, then random stretches.
class Pilot final : public HeadlessInput {
public:
    Pilot(const Coverage& coverage, const SoakWorld& world)
        : HeadlessInput(world.frames), coverage_(coverage), soakWorld_(world) {}

    void fly(Program& program) {
        program_ = &program;
        attach(program.joystick);
    }

    // Once start-up has loaded the world.
    void chooseTargets() { targets_ = soakWorld_.targets(program_->world); }

    const std::vector<int>& targets() const { return targets_; }

    int missedObjects() const { return missed_; }

private:
    // Frame k's input, right before its controls. The button poll now and
    // then does not tick, as a slow poll would miss a frame; now and then a
    // key is typed, which the program takes and ignores, two-character keys
    // included. Axes 2 and 3, which the program never reads, take any value.
    HeadlessFrame frameInput(int64_t) override {
        const Input input = plan(program_->flight);
        HeadlessFrame frame;
        frame.tick = tickPercent_ == 100 || random_.percent(tickPercent_);
        if (random_.percent(3)) {
            frame.key = random_.percent(50) ? KeyText::character(static_cast<char>('a' + random_.below(26)))
                                            : KeyText::scanCode(static_cast<uint8_t>(59 + random_.below(30)));
        }
        frame.axes = {input.axis0, input.axis1, static_cast<uint8_t>(random_.below(256)),
                      static_cast<uint8_t>(random_.below(256))};
        frame.buttonA = input.climb;
        frame.buttonC = input.descend;
        return frame;
    }

    enum class Task { intoObject, wrapRun, ceilingClimb, random };
    enum class Leg { climb, travel, level, approach };

    static constexpr int taskFrameLimit = 6000;

    Input plan(const FlightState& f) {
        ++taskFrames_;
        tickPercent_ = 100;
        switch (task_) {
        case Task::intoObject: return intoObject(f);
        case Task::wrapRun: return wrapRun(f);
        case Task::ceilingClimb: return ceilingClimb(f);
        case Task::random: return randomInput();
        }
        return {};
    }

    void nextTask(Task task) {
        task_ = task;
        taskFrames_ = 0;
        leg_ = Leg::climb;
        stage_ = 0;
        marker_ = 0;
    }

    int object() const { return targets_[target_]; }
    const WorldObject& target() const { return program_->world.objects[object()]; }

    void waypoint(int32_t& x, int32_t& z) const {
        const double dx = target().x - soakWorld_.centreX, dz = target().z - soakWorld_.centreZ;
        const double length = std::hypot(dx, dz);
        const double reach = target().radiusSq > 100000 ? 1400 : 600;
        x = static_cast<int32_t>(target().x + dx / length * reach);
        z = static_cast<int32_t>(target().z + dz / length * reach);
    }

    Input intoObject(const FlightState& f) {
        Input in;
        if (stage_ == 0) {
            stage_ = 1;
            marker_ = coverage_.hitsOf[object()];
        }
        if (coverage_.hitsOf[object()] > marker_ || taskFrames_ > taskFrameLimit) {
            if (coverage_.hitsOf[object()] == marker_) ++missed_;
            if (++target_ == targets_.size()) {
                target_ = 0;
                nextTask(Task::wrapRun);
            } else {
                nextTask(Task::intoObject);
            }
            return in;
        }
        int32_t wx = 0, wz = 0;
        waypoint(wx, wz);
        switch (leg_) {
        case Leg::climb:
            holdAltitude(f, soakWorld_.cruiseAltitude, in);
            in.axis1 = drive(f, 0);
            if (std::abs(settlingAltitude(f) - soakWorld_.cruiseAltitude) <= 20 && f.speed == 0) leg_ = Leg::travel;
            break;
        case Leg::travel: {
            holdAltitude(f, soakWorld_.cruiseAltitude, in);
            const double wanted = headingTo(f, wx, wz);
            in.axis0 = steer(f, wanted);
            const double distance = distanceTo(f, wx, wz);
            const bool facing = std::abs(headingError(f, wanted)) <= 10;
            const bool braking = distance < f.speed * f.speed / 6.0 + 40;
            in.axis1 = drive(f, facing && !braking ? 38 : 0);
            if (distance < 100 && f.speed == 0) leg_ = Leg::level;
            break;
        }
        case Leg::level:
            holdAltitude(f, target().y, in);
            in.axis1 = drive(f, 0);
            if (std::abs(f.posY - target().y) <= 25 && std::abs(f.climbRate) <= 1) leg_ = Leg::approach;
            break;
        case Leg::approach: {
            holdAltitude(f, target().y, in);
            const double wanted = headingTo(f, target().x, target().z);
            in.axis0 = steer(f, wanted);
            in.axis1 = drive(f, std::abs(headingError(f, wanted)) <= 6 ? 12 : 0);
            break;
        }
        }
        return in;
    }

    Input wrapRun(const FlightState& f) {
        Input in;
        if (stage_ == 0) {
            stage_ = 1;
            wanted_ = random_.below(360);
            marker_ = coverage_.wraps;
        }
        if (coverage_.wraps > marker_ && ++stage_ > 60) {
            nextTask(Task::ceilingClimb);
            return in;
        }
        holdAltitude(f, soakWorld_.cruiseAltitude, in);
        in.axis0 = steer(f, wanted_);
        const bool ready = std::abs(headingError(f, wanted_)) <= 3 && f.posY >= soakWorld_.cruiseAltitude - 100;
        in.axis1 = ready ? stickLow : drive(f, 0);
        if (taskFrames_ > taskFrameLimit) nextTask(Task::ceilingClimb);
        return in;
    }

    Input ceilingClimb(const FlightState& f) {
        Input in = randomStretch(false);
        in.axis1 = drive(f, 0);
        tickPercent_ = 100;
        if (stage_ == 0) {
            in.climb = true;
            in.descend = false;
            if (f.posY == ceiling && ++marker_ > 40) {
                stage_ = 1;
                marker_ = 0;
            }
        } else {
            in.climb = false;
            in.descend = true;
            if (f.posY == floorY && ++marker_ > 40) nextTask(Task::random);
        }
        if (taskFrames_ > 2 * taskFrameLimit) nextTask(Task::random);
        return in;
    }

    Input randomInput() {
        if (taskFrames_ > soakWorld_.randomFramesPerCycle) {
            nextTask(Task::intoObject);
            return {};
        }
        return randomStretch(true);
    }

    // The same input for a random stretch of frames, then another.
    Input randomStretch(bool withButtons) {
        if (stretchLeft_ <= 0) {
            stretchLeft_ = 1 + random_.below(random_.percent(20) ? 400 : 60);
            const auto reading = [this] {
                return random_.percent(70) ? telling[random_.below(sizeof telling)]
                                           : static_cast<uint8_t>(random_.below(256));
            };
            stretch_.axis0 = reading();
            stretch_.axis1 = reading();
            const int buttons = random_.below(4);
            stretch_.climb = (buttons & 1) != 0;
            stretch_.descend = (buttons & 2) != 0;
            constexpr int ticks[] = {100, 100, 50, 25};
            stretchTicks_ = ticks[random_.below(4)];
        }
        --stretchLeft_;
        Input in = stretch_;
        if (!withButtons) in.climb = in.descend = false;
        tickPercent_ = stretchTicks_;
        return in;
    }

    const Coverage& coverage_;
    const SoakWorld& soakWorld_;
    std::vector<int> targets_;
    Program* program_ = nullptr;
    Random random_{soakSeed};
    int tickPercent_ = 100;

    Task task_ = Task::intoObject;
    Leg leg_ = Leg::climb;
    int64_t taskFrames_ = 0;
    int stage_ = 0;
    int64_t marker_ = 0;
    size_t target_ = 0;
    double wanted_ = 0;
    int missed_ = 0;

    int stretchLeft_ = 0;
    Input stretch_;
    int stretchTicks_ = 100;
};

// Checks the frame between face painting and the cockpit frame.
class MidFrameCheck {
public:
    void expect(const Bounces& bounces) { expected_ = &bounces; }

    void operator()(const Program& program) {
        const FlightState& f = program.flight;
        const Bounces& b = *expected_;
        if (f.posX != b.after.posX || f.posY != b.after.posY || f.posZ != b.after.posZ || f.speed != b.after.speed) {
            fail("the scene pass bounced otherwise than the rules say: " + describe(f) + ", expected " +
                 describe(b.after));
        }
        // One bounce reverses a speed of -24 to 38: -38 to 24 is allowed
        // until the controls clamp it again.
        const bool reversed = b.count % 2 == 1;
        if (!even(f.speed) || f.speed < (reversed ? -38 : -24) || f.speed > (reversed ? 24 : 38)) {
            fail("speed out of range after the scene pass: " + describe(f));
        }

        const FrameTables& t = program.frame;
        const int n = t.visibleFaceCount;
        if (n < 0 || n > visibleFaceLimit || n > listedFaces(program.world)) {
            fail("visibleFaceCount " + std::to_string(n));
            return;
        }
        if (t.depthOrder[n + 1] != 0) fail("DepthOrder is not terminated after " + std::to_string(n));
        std::array<bool, tableCapacity + 1> seen{};
        for (int j = 1; j <= n; ++j) {
            const int s = t.depthOrder[j];
            if (s < 1 || s > n || seen[s]) {
                fail("DepthOrder position " + std::to_string(j) + " holds " + std::to_string(s));
                return;
            }
            seen[s] = true;
            if (j > 1 && t.screenFaces[t.depthOrder[j - 1]].depth < t.screenFaces[s].depth) {
                fail("DepthOrder is not sorted far to near at position " + std::to_string(j));
            }
            const ScreenFace& face = t.screenFaces[s];
            const int cx = face.pointX[face.pointCount + 1], cy = face.pointY[face.pointCount + 1];
            if (cx < 0 || cx > 320 || cy < 0 || cy > 200) fail("a face centre off the screen");
        }
        maxFaces = std::max(maxFaces, n);

        // The faces remove their own 15 outlines, and the horizon leaves only
        // 13 and 14: the cockpit's fills find no border but their own.
        if (holds(program.display.drawing(), 15)) fail("attribute 15 left on the page by the faces");
        ++checkedFrames;
    }

    void fail(const std::string& why) {
        if (fault.empty()) fault = why;
    }

    static int listedFaces(const WorldTables& world) {
        int count = 0;
        for (int i = 1; i <= world.objectCount; ++i) count += world.objects[i].faceCount;
        return count;
    }

    std::string fault;
    int64_t checkedFrames = 0;
    int maxFaces = 0;

private:
    const Bounces* expected_ = nullptr;
};

// Flies the soak in a world and checks every frame and, at the end, that the
// flight went everywhere it was meant to; the most faces any frame showed.
int flySoak(const SoakWorld& soakWorld) {
    LoadedWorld world;
    std::string error;
    if (!soakWorld.file.empty() && !loadWorldFile(soakWorld.file, world, error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    Coverage coverage;
    Pilot pilot(coverage, soakWorld);
    auto program = std::make_unique<Program>(Backend{nullptr, &pilot, &pilot, nullptr}, world.stream());
    pilot.fly(*program);
    if (!startUp(*program)) {
        ADD_FAILURE() << "start-up failed";
        return 0;
    }
    pilot.chooseTargets();

    MidFrameCheck check;
    FlightState& flight = program->flight;
    int64_t frames = 0;
    bool flying = true;
    while (flying && check.fault.empty()) {
        const Bounces bounces = predictBounces(flight, program->world);
        const FlightState before = flight;
        check.expect(bounces);
        flying = testing::runFrameSteps(*program, [&](const Program& p, const PixelBox&) { check(p); });
        ++frames;

        coverage.bounces += bounces.count;
        for (int j = 1; j <= bounces.count; ++j) ++coverage.hitsOf[bounces.objects[j]];
        if (flying) {
            if (const std::string why = flightRangeFault(flight); !why.empty()) {
                check.fail("out of range:" + why + ": " + describe(flight));
            }
            if (program->nextDrawPage != 0 && program->nextDrawPage != 1) check.fail("nextDrawPage out of range");
        }
        if (std::abs(flight.posX - before.posX) > 32768 || std::abs(flight.posZ - before.posZ) > 32768) {
            ++coverage.wraps;
        }
        if (flight.posY == ceiling) ++coverage.ceilingFrames;
        if (flight.posY == floorY) ++coverage.floorFrames;
        if (!attributesInRange(program->display.page(0)) || !attributesInRange(program->display.page(1))) {
            check.fail("an attribute outside 0 to 15 on a page");
        }
        if (!check.fault.empty()) check.fault = "frame " + std::to_string(frames) + ": " + check.fault;
    }

    EXPECT_EQ(check.fault, "");
    if (!check.fault.empty()) return check.maxFaces;
    EXPECT_EQ(frames, soakWorld.frames);
    EXPECT_EQ(check.checkedFrames, frames);
    // The flight went everywhere it was meant to.
    EXPECT_FALSE(pilot.targets().empty());
    for (int i : pilot.targets()) EXPECT_GT(coverage.hitsOf[i], 0) << "object " << i << " was never hit";
    EXPECT_EQ(pilot.missedObjects(), 0);
    EXPECT_GT(coverage.wraps, 0);
    EXPECT_GT(coverage.ceilingFrames, 0);
    EXPECT_GT(coverage.floorFrames, 0);
    std::printf("%lld frames, %lld bounces, %lld wraps, %lld frames at the ceiling, up to %d faces\n",
                static_cast<long long>(frames), static_cast<long long>(coverage.bounces),
                static_cast<long long>(coverage.wraps), static_cast<long long>(coverage.ceilingFrames), check.maxFaces);
    return check.maxFaces;
}

TEST(Soak, AFixedSeedFlightKeepsEveryInvariantInEveryFrame) { flySoak(builtInSoak); }

// Every table full: the visible-face table too, in the frames that show the
// whole cloud.
TEST(Soak, TheSameFlightOverTheLimitsWorldKeepsEveryInvariantWithTheTablesFull) {
    EXPECT_EQ(flySoak(limitsSoak), visibleFaceLimit);
}

}  // namespace
}  // namespace tarnwick
