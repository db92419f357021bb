// The hot paths of a frame, one whole frame of the built-in world and of
// the limits world (scripts/worlds/limits.world, every table full), and the
// floor a frame is measured against: the whole page written four times,
// which is what a frame must at least touch (clear, ground and sky,
// surround, panel).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_loop.h"
#include "app/program.h"
#include "app/start_up.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/shared/loaded_world.h"
#include "render/face_painting.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"
#include "world/world_data.h"

namespace {

using namespace tarnwick;

// The stick at rest and no button: the helicopter stays where it is put, so
// every frame is the same frame.
class RestingStick : public JoystickDevice {
public:
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override { readings = {75, 75, 75, 75}; }
    bool buttonDown(int) override { return false; }
};

// One key for the title screen, then nothing.
class TitleKey : public KeySource {
public:
    void pumpKeys(KeyQueue& queue) override {
        if (!given_) queue.push(KeyText::character('x'));
        given_ = true;
    }

private:
    bool given_ = false;
};

// A view among the cubes: two towers, the single cubes and the pyramids
// behind them, 36 faces overlapping.
FlightState busyView() {
    FlightState f;
    f.posX = f.prevX = -200;
    f.posY = f.prevY = 200;
    f.posZ = f.prevZ = -300;
    f.heading = 30;
    return f;
}

// A world of scripts/worlds, read once; null, with the reason, when it
// cannot be.
const LoadedWorld* shippedWorld(const std::string& name, std::string& error) {
    struct Read {
        LoadedWorld world;
        std::string problem;
        bool loaded = false;
    };
    static std::map<std::string, Read> read;
    auto [kept, fresh] = read.try_emplace(name);
    Read& r = kept->second;
    if (fresh) r.loaded = loadWorldFile(TARNWICK_SOURCE_DIR "/scripts/worlds/" + name + ".world", r.world, r.problem);
    error = r.problem;
    return r.loaded ? &r.world : nullptr;
}

// The limits world, every table full.
const LoadedWorld* limitsWorld(std::string& error) { return shippedWorld("limits", error); }

// The program after start-up, held at one FlightState.
struct StartedProgram {
    explicit StartedProgram(const FlightState& at = FlightState{}, std::span<const int32_t> world = worldData())
        : program(std::make_unique<Program>(Backend{nullptr, &keys, &stick, nullptr}, world)) {
        startUp(*program);
        program->flight = at;
        // The first frame is drawn on the shown page; run it, so every
        // measured frame is drawn on the hidden page as in flight.
        runFrame(*program);
    }

    RestingStick stick;
    TitleKey keys;
    std::unique_ptr<Program> program;
};

void wholeFrame(benchmark::State& state, const FlightState& at, std::span<const int32_t> world = worldData()) {
    StartedProgram started(at, world);
    Program& program = *started.program;
    for (auto _ : state) {
        runFrame(program);
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = program.frame.visibleFaceCount;
}

void BM_WholeFrameStart(benchmark::State& state) { wholeFrame(state, FlightState{}); }
BENCHMARK(BM_WholeFrameStart);

void BM_WholeFrameBusy(benchmark::State& state) { wholeFrame(state, busyView()); }
BENCHMARK(BM_WholeFrameBusy);

// The limits world's start view: all 799 listed faces in view at once, the
// visible-face table full.
void BM_WholeFrameLimitsStart(benchmark::State& state) {
    std::string error;
    const LoadedWorld* world = limitsWorld(error);
    if (!world) {
        state.SkipWithError(error.c_str());
        return;
    }
    wholeFrame(state, FlightState{}, world->stream());
}
BENCHMARK(BM_WholeFrameLimitsStart);

std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Every frame of a flight (a script in scripts/flights), flown as the
// replay tool flies it; start-up is left out of the time. The reporter
// divides by the frame count, so this is the mean frame of the flight;
// beside it the mean of the faces in view and the worst frame of the last
// flight (each frame timed on its own in the thread's CPU time, which a
// busy machine's preemptions do not lengthen).
void wholeFlight(benchmark::State& state, const char* script, std::span<const int32_t> world) {
    const ParseResult parsed = parseScriptFile(std::string(TARNWICK_SOURCE_DIR "/scripts/flights/") + script);
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    int64_t frames = 0;
    int64_t faces = 0;
    std::chrono::nanoseconds worst{};
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedInput input(parsed.script);
        auto program = std::make_unique<Program>(Backend{nullptr, &input, &input, &input}, world);
        input.attach(program->joystick);
        startUp(*program);
        frames = 0;
        faces = 0;
        worst = {};
        state.ResumeTiming();
        bool more = true;
        while (more) {
            const std::chrono::nanoseconds start = threadCpuTime();
            more = runFrame(*program);
            worst = std::max(worst, threadCpuTime() - start);
            ++frames;
            faces += program->frame.visibleFaceCount;
        }
        benchmark::ClobberMemory();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["faces"] = static_cast<double>(faces) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
}

// A flight in a world of scripts/worlds.
void shippedFlight(benchmark::State& state, const char* script, const char* worldName) {
    std::string error;
    const LoadedWorld* world = shippedWorld(worldName, error);
    if (!world) {
        state.SkipWithError(error.c_str());
        return;
    }
    wholeFlight(state, script, world->stream());
}

void BM_WholeFrameWorldTour(benchmark::State& state) { wholeFlight(state, "world-tour.txt", worldData()); }
BENCHMARK(BM_WholeFrameWorldTour)->Unit(benchmark::kMillisecond);

// The shipped worlds from few faces to many: the gates, the city, and the
// limits tour (the cloud whole at the start and at the end, a bounce, the
// cloud from inside and from above).
void BM_WholeFrameSlalomRun(benchmark::State& state) { shippedFlight(state, "slalom-run.txt", "slalom"); }
BENCHMARK(BM_WholeFrameSlalomRun)->Unit(benchmark::kMillisecond);
void BM_WholeFrameTowersTour(benchmark::State& state) { shippedFlight(state, "towers-tour.txt", "towers"); }
BENCHMARK(BM_WholeFrameTowersTour)->Unit(benchmark::kMillisecond);
void BM_WholeFrameLimitsTour(benchmark::State& state) { shippedFlight(state, "limits-tour.txt", "limits"); }
BENCHMARK(BM_WholeFrameLimitsTour)->Unit(benchmark::kMillisecond);

void BM_FloorFourPages(benchmark::State& state) {
    RasterDisplay display;
    display.setMode();
    Page& page = display.drawing();
    for (auto _ : state) {
        std::memset(page.data(), 0, page.size());
        benchmark::ClobberMemory();
        std::memset(page.data(), 14, page.size());
        benchmark::ClobberMemory();
        std::memset(page.data(), 13, page.size());
        benchmark::ClobberMemory();
        std::memset(page.data(), 7, page.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorFourPages);

// The steps of the first frame, each on the page the steps before it left.
struct FirstFrame : StartedProgram {
    FirstFrame() {
        Program& p = *program;
        startFaceList(p.frame);
        basis = takeViewBasis(p.angles, p.flight);
        scenePass(p.flight, p.world, p.angles, basis, p.frame);
        drawnOver =
            drawHorizon(p.display, p.fillQueue, p.angles, p.horizonTable, p.flight.bankAngle, p.flight.pitchAngle);
        afterHorizon = p.display.drawing();
        drawnOver.include(paintFaces(p.display, p.fillQueue, p.faceOutline, p.frame));
        afterFaces = p.display.drawing();
    }

    ViewBasis basis;
    PixelBox drawnOver;
    Page afterHorizon;
    Page afterFaces;
};

void BM_ScenePassFirstFrame(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        startFaceList(p.frame);
        scenePass(p.flight, p.world, p.angles, first.basis, p.frame);
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = p.frame.visibleFaceCount;
}
BENCHMARK(BM_ScenePassFirstFrame);

void BM_ClearPage(benchmark::State& state) {
    FirstFrame first;
    for (auto _ : state) {
        first.program->display.clearPage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearPage);

void BM_DrawHorizon(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        drawHorizon(p.display, p.fillQueue, p.angles, p.horizonTable, p.flight.bankAngle, p.flight.pitchAngle);
        benchmark::ClobberMemory();
    }
    state.SetLabel("from the table");
}
BENCHMARK(BM_DrawHorizon);

// The clear, the line and the two fills, as for an attitude the table does
// not hold.
void BM_DrawHorizonFills(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        p.display.clearPage();
        drawHorizonByFills(p.display, p.fillQueue, p.angles, p.flight.bankAngle, p.flight.pitchAngle);
        benchmark::ClobberMemory();
    }
    state.SetLabel("with clearPage");
}
BENCHMARK(BM_DrawHorizonFills);

void BM_PaintFacesFirstFrame(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        state.PauseTiming();
        p.display.drawing() = first.afterHorizon;
        state.ResumeTiming();
        paintFaces(p.display, p.fillQueue, p.faceOutline, p.frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintFacesFirstFrame);

// The cockpit frame drawn on a page the first frame left, put back before
// each run, told where the frame drew: through the overlay where it fits
// (writing the panel strip along), else by the steps.
void cockpitFrame(benchmark::State& state, const Page FirstFrame::*start, bool facesDrawn) {
    FirstFrame first;
    Program& p = *first.program;
    const PixelBox drawnOver = facesDrawn ? first.drawnOver : PixelBox{};
    bool overlay = false;
    for (auto _ : state) {
        state.PauseTiming();
        p.display.drawing() = first.*start;
        state.ResumeTiming();
        overlay = drawCockpitFrame(p.display, p.fillQueue, p.frameOverlay, drawnOver);
        benchmark::ClobberMemory();
    }
    state.SetLabel(overlay ? "overlay" : "drawn");
}

void BM_DrawCockpitFrame(benchmark::State& state) { cockpitFrame(state, &FirstFrame::afterFaces, true); }
BENCHMARK(BM_DrawCockpitFrame);

// The same over the horizon alone (no face in the way), where the overlay
// fits as it does on most frames of a flight: the start view has a face edge
// in 0 along the strip beside the window, and is drawn.
void BM_DrawCockpitFrameOverHorizon(benchmark::State& state) { cockpitFrame(state, &FirstFrame::afterHorizon, false); }
BENCHMARK(BM_DrawCockpitFrameOverHorizon);

void BM_DrawPanel(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        drawPanel(p.display, p.panel, p.world, first.basis);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPanel);

// Corner to corner, and the level horizon's line run one past the right edge.
void BM_DrawLineAcrossPage(benchmark::State& state) {
    RasterDisplay display;
    display.setMode();
    for (auto _ : state) {
        drawLine(display, PixelPoint{0, 0}, PixelPoint{319, 199}, 15);
        drawLine(display, PixelPoint{0, 100}, PixelPoint{320, 100}, 14);
        benchmark::ClobberMemory();
    }
    state.SetLabel("diagonal and level");
}
BENCHMARK(BM_DrawLineAcrossPage);

// Every pixel of an empty page, in a new attribute each time.
void BM_FloodFillWholePage(benchmark::State& state) {
    RasterDisplay display;
    FillQueue queue;
    display.setMode();
    int16_t fill = 1;
    for (auto _ : state) {
        floodFill(display, queue, 160, 100, fill, 15);
        fill = static_cast<int16_t>(fill == 1 ? 2 : 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillWholePage);

// A large four-sided face outlined on the level horizon, filled from its
// centre in a new colour each time.
void BM_FloodFillFace(benchmark::State& state) {
    RasterDisplay display;
    FillQueue queue;
    display.setMode();
    drawLine(display, PixelPoint{0, 100}, PixelPoint{320, 100}, 14);
    floodFill(display, queue, 160, 190, 14, 14);
    floodFill(display, queue, 160, 10, 13, 14);
    const PixelPoint corners[] = {{70, 40}, {230, 55}, {250, 150}, {60, 135}};
    for (int k = 0; k < 4; ++k) drawLine(display, corners[k], corners[(k + 1) % 4], 15);
    int16_t colour = 7;
    for (auto _ : state) {
        floodFill(display, queue, 150, 95, colour, 15);
        colour = static_cast<int16_t>(colour == 7 ? 8 : 7);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillFace);

// Prints the figures as usual and, at the end, each whole frame against the
// floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            double nanoseconds = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto frames = run.counters.find("frames");
            if (frames != run.counters.end() && frames->second.value > 0) nanoseconds /= frames->second.value;
            if (median) {
                medians_[run.run_name.str()] = nanoseconds;
            } else {
                nanoseconds_[run.benchmark_name()].push_back(nanoseconds);
            }
        }
    }

    // Whole frames against the floor, each the median of its repetitions, in
    // CPU time, which a shared machine disturbs less than the time passed.
    void printRatios() const {
        const double floor = median("BM_FloorFourPages");
        if (floor <= 0) return;
        std::printf("\nwhole frame / floor (the page written four times, %.0f ns):\n", floor);
        for (const auto& [frame, label] :
             {std::pair{"BM_WholeFrameStart", "start view"}, std::pair{"BM_WholeFrameBusy", "busy view"},
              std::pair{"BM_WholeFrameWorldTour", "world tour, mean frame"},
              std::pair{"BM_WholeFrameLimitsStart", "limits world, start view"},
              std::pair{"BM_WholeFrameLimitsTour", "limits tour, mean frame"}}) {
            const double ns = median(frame);
            if (ns <= 0) continue;
            std::printf("  %-24s %8.0f ns  %5.2f x floor\n", label, ns, ns / floor);
        }
    }

private:
    // Google Benchmark's own median where repetitions made one, else the
    // median of the runs seen.
    double median(const std::string& name) const {
        const auto given = medians_.find(name);
        if (given != medians_.end()) return given->second;
        const auto found = nanoseconds_.find(name);
        if (found == nanoseconds_.end() || found->second.empty()) return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> nanoseconds_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
