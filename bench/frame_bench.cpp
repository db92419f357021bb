// The hot paths of a frame, one whole frame of the built-in world, and the
// floor a frame is measured against: the whole page written four times,
// which is what a frame must at least touch (clear, ground and sky,
// surround, panel).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "app/program.h"
#include "app/start_up.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "render/face_painting.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"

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

// The program after start-up, held at one FlightState.
struct StartedProgram {
    explicit StartedProgram(const FlightState& at = FlightState{})
        : program(std::make_unique<Program>(Backend{nullptr, &keys, &stick, nullptr})) {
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

void wholeFrame(benchmark::State& state, const FlightState& at) {
    StartedProgram started(at);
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
        p.display.clearPage();
        drawHorizon(p.display, p.fillQueue, p.angles, p.flight.bankAngle, p.flight.pitchAngle);
        afterHorizon = p.display.drawing();
        paintFaces(p.display, p.fillQueue, p.frame);
        afterFaces = p.display.drawing();
    }

    ViewBasis basis;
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
        p.display.clearPage();
        drawHorizon(p.display, p.fillQueue, p.angles, p.flight.bankAngle, p.flight.pitchAngle);
        benchmark::ClobberMemory();
    }
    state.SetLabel("with clearPage");
}
BENCHMARK(BM_DrawHorizon);

void BM_PaintFacesFirstFrame(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        state.PauseTiming();
        p.display.drawing() = first.afterHorizon;
        state.ResumeTiming();
        paintFaces(p.display, p.fillQueue, p.frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintFacesFirstFrame);

void BM_DrawCockpitFrame(benchmark::State& state) {
    FirstFrame first;
    Program& p = *first.program;
    for (auto _ : state) {
        state.PauseTiming();
        p.display.drawing() = first.afterFaces;
        state.ResumeTiming();
        drawCockpitFrame(p.display, p.fillQueue);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawCockpitFrame);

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
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    void printRatios() const {
        const auto floor = nanoseconds_.find("BM_FloorFourPages");
        if (floor == nanoseconds_.end()) return;
        for (const char* frame : {"BM_WholeFrameStart", "BM_WholeFrameBusy"}) {
            const auto found = nanoseconds_.find(frame);
            if (found == nanoseconds_.end()) continue;
            std::printf("%s / BM_FloorFourPages = %.0f ns / %.0f ns = %.2f\n", frame, found->second,
                        floor->second, found->second / floor->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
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
