#include "cockpit/shortcuts/frame_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "app/program.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/image.h"
#include "drawing/line.h"
#include "drawing/pixel_box.h"
#include "support/reference_fill.h"
#include "support/scripted_flight.h"
#include "support/stepped_frame.h"

namespace tarnwick {
namespace {

constexpr uint8_t border = 15;
constexpr uint8_t cover = 0;

// A panel of every attribute but 15, so that no stretch of it looks like
// the surround.
const PanelImage& panel() {
    static const auto made = [] {
        auto display = std::make_unique<RasterDisplay>();
        display->setMode();
        for (int i = 0; i < pagePixels; ++i) display->drawing()[i] = static_cast<uint8_t>((i * 7 + i / 161) % 15);
        auto image = std::make_unique<PanelImage>();
        captureRect(*display, panelLeft, panelTop, panelRight, panelBottom, *image);
        return image;
    }();
    return *made;
}

void putPanel(RasterDisplay& display) { putImage(display, panelLeft, panelTop, panel(), putReplace); }

// One overlay for the whole file, with that panel: it is the same for every
// page.
const FrameOverlay& overlay() {
    static const auto built = [] {
        auto made = std::make_unique<FrameOverlay>();
        FillQueue queue;
        buildFrameOverlay(*made, queue, frameSteps, panel());
        return made;
    }();
    return *built;
}

// The page with the panel strip put over it.
Page withPanel(const Page& page) {
    auto display = std::make_unique<RasterDisplay>();
    display->drawing() = page;
    putPanel(*display);
    return display->drawing();
}

// The frame's three steps themselves.
void plainFrame(RasterDisplay& display, FillQueue& queue) {
    drawFrameOutline(display);
    fillSurround(display, queue);
    drawStruts(display);
}

class FrameOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        plain->setMode();
        fast->setMode();
        ASSERT_TRUE(overlay().usable);
    }

    Page horizon(int16_t bank, int16_t pitch) {
        plain->clearPage();
        drawHorizonByFills(*plain, queue, tables, bank, pitch);
        return plain->drawing();
    }

    // The frame and the panel strip over the page both ways: the plain
    // frame and the panel put, and drawCockpitFrame, which writes the strip
    // with the frame where the overlay fits; says whether it did, and fails
    // the test where the pictures differ.
    bool bothWays(const Page& page, const char* what) {
        plain->drawing() = page;
        fast->drawing() = page;
        plainFrame(*plain, queue);
        putPanel(*plain);
        const bool fits = frameOverlayFits(overlay(), page, wholePage);
        EXPECT_EQ(drawCockpitFrame(*fast, queue, overlay(), wholePage), fits) << what;
        if (!fits) putPanel(*fast);
        EXPECT_TRUE(plain->drawing() == fast->drawing()) << what << (fits ? " (overlay)" : " (drawn)");
        return fits;
    }

    AngleTables tables;
    FillQueue queue;
    std::unique_ptr<RasterDisplay> plain = std::make_unique<RasterDisplay>();
    std::unique_ptr<RasterDisplay> fast = std::make_unique<RasterDisplay>();
};

// The outline, then the two fills by the rules read literally, then the
// struts: the frame worked out without the real fill.
Page frameByTheRules(const Page& page) {
    auto display = std::make_unique<RasterDisplay>();
    display->drawing() = page;
    drawFrameOutline(*display);
    for (const PixelPoint& seed : surroundSeeds) {
        display->drawing() = testing::referenceFill(display->drawing(), seed.x, seed.y, cover, border).page;
    }
    drawStruts(*display);
    return display->drawing();
}

// The pixels a 4-connected walk from (10, 10) reaches without crossing the
// outline: the outside of the window.
std::vector<bool> outsideOfTheWindow() {
    auto display = std::make_unique<RasterDisplay>();
    display->setMode();
    drawFrameOutline(*display);
    const Page& page = display->drawing();
    std::vector<bool> outside(pagePixels, false);
    std::vector<PixelPoint> stack{surroundSeeds[0]};
    outside[pixelIndex(surroundSeeds[0].x, surroundSeeds[0].y)] = true;
    while (!stack.empty()) {
        const PixelPoint p = stack.back();
        stack.pop_back();
        constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int x = p.x + step[0], y = p.y + step[1];
            if (!onPage(x, y) || outside[pixelIndex(x, y)] || page[pixelIndex(x, y)] == border) continue;
            outside[pixelIndex(x, y)] = true;
            stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
    }
    return outside;
}

TEST_F(FrameOverlayTest, ChecksCoverTheWholeOutsideOfTheWindowRunByRun) {
    // The surround the fills reach on the stand-in page, by the rules.
    plain->drawing().fill(7);
    drawFrameOutline(*plain);
    for (const PixelPoint& seed : surroundSeeds) {
        plain->drawing() = testing::referenceFill(plain->drawing(), seed.x, seed.y, cover, border).page;
    }
    const Page& reached = plain->drawing();

    const std::vector<bool> outside = outsideOfTheWindow();
    EXPECT_FALSE(outside[pixelIndex(160, 100)]) << "the outline is closed";
    EXPECT_TRUE(outside[pixelIndex(surroundSeeds[1].x, surroundSeeds[1].y)]);
    std::vector<int> checked(pagePixels, 0);
    for (const FrameOverlay::Stretch& stretch : overlay().surround) {
        for (int i = stretch.from; i < stretch.from + stretch.length; ++i) ++checked[i];
    }
    for (int i = 0; i < pagePixels; ++i) {
        ASSERT_EQ(reached[i] == cover, outside[i]) << "pixel " << i % pageWidth << "," << i / pageWidth;
        // Each pixel of the surround is checked for a border exactly once.
        ASSERT_EQ(checked[i], outside[i] ? 1 : 0) << "pixel " << i % pageWidth << "," << i / pageWidth;
    }
}

TEST_F(FrameOverlayTest, OverlayGivesWhatTheRulesReadLiterallyGive) {
    struct Attitude {
        int16_t bank, pitch;
    };
    constexpr Attitude attitudes[] = {{0, 0}, {14, 19}, {346, 348}, {6, 5}, {358, 359}};
    for (const Attitude& a : attitudes) {
        Page page = horizon(a.bank, a.pitch);
        // A face edge in 0 across the strip beside the window, not a whole
        // run of it: the fills go on past it.
        drawLine(*plain, PixelPoint{0, 120}, PixelPoint{7, 121}, cover);
        page = plain->drawing();
        ASSERT_TRUE(frameOverlayFits(overlay(), page, wholePage)) << a.bank << "/" << a.pitch;
        fast->drawing() = page;
        applyFrameOverlay(overlay().frameAndPanel, fast->drawing());
        EXPECT_TRUE(fast->drawing() == withPanel(frameByTheRules(page))) << a.bank << "/" << a.pitch;
    }
}

TEST_F(FrameOverlayTest, PagesBuiltToNeedTheFillsFallBackAndThoseThatDoNotFit) {
    using Edit = void (*)(Page&);
    struct Case {
        const char* what;
        Edit edit;
        bool fits;
    };
    static const auto row = [](Page& page, int y, int from, int to, uint8_t a) {
        for (int x = from; x <= to; ++x) page[pixelIndex(x, y)] = a;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing over the horizon", [](Page&) {}, true},
        {"a stray 15 above the window", [](Page& p) { p[pixelIndex(200, 5)] = border; }, false},
        {"a stray 15 in the panel strip", [](Page& p) { p[pixelIndex(160, 190)] = border; }, false},
        {"a stray 15 in the strip beside the window", [](Page& p) { p[pixelIndex(315, 100)] = border; }, false},
        {"a 15 inside the window", [](Page& p) { p[pixelIndex(160, 100)] = border; }, true},
        {"a row of 0 inside the window", [](Page& p) { row(p, 100, 10, 309, cover); }, true},
        {"the seed's own row all 0: written without a test", [](Page& p) { row(p, 10, 0, 319, cover); }, true},
        {"a row of 0 but for one pixel", [](Page& p) { row(p, 20, 0, 318, cover); }, true},
        {"the strip beside the window 0 but for its last pixel", [](Page& p) { row(p, 120, 0, 7, cover); },
         true},
        // A whole run of 0 stops a fill there, so the fills are run: what
        // they reach then depends on where else the page holds such runs.
        {"a whole run of 0 across the left strip", [](Page& p) { row(p, 120, 0, 8, cover); }, false},
        {"a whole run of 0 across the right strip", [](Page& p) { row(p, 90, 311, 319, cover); }, false},
        {"both strips cut: the second seed fills below", [](Page& p) {
             row(p, 120, 0, 8, cover);
             row(p, 120, 311, 319, cover);
         }, false},
        {"a whole row of 0 above the window", [](Page& p) { row(p, 20, 0, 319, cover); }, false},
        {"the left strip cut twice: the part between keeps the view", [](Page& p) {
             row(p, 100, 0, 8, cover);
             row(p, 120, 0, 8, cover);
         }, false},
        {"the opening below the window cut off", [](Page& p) { row(p, 185, 0, 319, cover); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Page page = horizon(0, 0);
        c.edit(page);
        EXPECT_EQ(bothWays(page, c.what), c.fits) << c.what;
    }
}

TEST_F(FrameOverlayTest, EachRunOfTheSurroundAllZeroFallsBackAndOnePixelEachIsEnough) {
    std::mt19937 random(2024);
    const Page level = horizon(4, 3);
    Page sparse = level;
    for (const FrameOverlay::Stretch& tested : overlay().tested) {
        const int end = tested.from + tested.length;
        Page page = level;
        for (int i = tested.from; i < end; ++i) page[i] = cover;
        ASSERT_FALSE(bothWays(page, "one run all 0")) << "pixels " << tested.from << " to " << end - 1;
        ASSERT_FALSE(HasFailure()) << "pixels " << tested.from << " to " << end - 1;

        // Every run 0 but one pixel somewhere along it, of any attribute but
        // 0 and 15.
        for (int i = tested.from; i < end; ++i) sparse[i] = cover;
        const int keep = tested.from + static_cast<int>(random() % tested.length);
        sparse[keep] = static_cast<uint8_t>(1 + random() % 14);
    }
    EXPECT_TRUE(bothWays(sparse, "every run 0 but one pixel"));
}

// Random pages as faces leave them: outlined polygons filled in a colour
// and outlined again in 0 (sometimes not, leaving 15 behind), lines of any
// attribute, blocks, and 0 across the narrow strips and whole rows.
class RandomPage {
public:
    explicit RandomPage(uint32_t seed) : random_(seed) {}

    void draw(RasterDisplay& display, FillQueue& queue) {
        const int faces = pick(0, 6);
        for (int i = 0; i < faces; ++i) face(display, queue);
        const int lines = pick(0, 4);
        for (int i = 0; i < lines; ++i) {
            drawLine(display, point(), point(), static_cast<int16_t>(pick(0, 15)));
        }
        Page& page = display.drawing();
        if (chance(30)) block(page, static_cast<uint8_t>(pick(0, 14)));
        if (chance(20)) {
            // 0 across a strip beside the window, whole or not quite.
            const int y = pick(30, 185);
            const bool left = chance(50);
            const int from = left ? 0 : 311, to = left ? 8 - pick(0, 1) : 319;
            for (int x = from; x <= to; ++x) page[pixelIndex(x, y)] = cover;
        }
        if (chance(10)) {
            const int y = chance(50) ? pick(0, 28) : pick(186, 199);
            for (int x = 0; x < pageWidth; ++x) page[pixelIndex(x, y)] = cover;
        }
        if (chance(10)) page[pixelIndex(pick(0, 319), pick(0, 199))] = border;
    }

private:
    int pick(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    PixelPoint point() { return {static_cast<int16_t>(pick(-60, 380)), static_cast<int16_t>(pick(-40, 240))}; }

    void face(RasterDisplay& display, FillQueue& queue) {
        const int corners = pick(3, 5);
        std::array<PixelPoint, 5> p;
        int cx = 0, cy = 0;
        for (int i = 0; i < corners; ++i) {
            p[i] = point();
            cx += p[i].x;
            cy += p[i].y;
        }
        for (int i = 0; i < corners; ++i) drawLine(display, p[i], p[(i + 1) % corners], border);
        floodFill(display, queue, static_cast<int16_t>(cx / corners), static_cast<int16_t>(cy / corners),
                  static_cast<int16_t>(pick(0, 14)), border);
        if (chance(85)) {
            for (int i = 0; i < corners; ++i) drawLine(display, p[i], p[(i + 1) % corners], cover);
        }
    }

    void block(Page& page, uint8_t attribute) {
        const int x = pick(0, 300), y = pick(0, 190), w = pick(1, 40), h = pick(1, 20);
        for (int j = y; j < std::min(y + h, pageHeight); ++j) {
            for (int i = x; i < std::min(x + w, pageWidth); ++i) page[pixelIndex(i, j)] = attribute;
        }
    }

    std::mt19937 random_;
};

TEST_F(FrameOverlayTest, RandomPagesGiveThePictureDrawnTheLongWay) {
    constexpr int pages = 600;
    int fitted = 0;
    std::mt19937 attitudes(77);
    for (int n = 0; n < pages; ++n) {
        const int16_t bank = static_cast<int16_t>(attitudes() % 2 ? attitudes() % 15 : 346 + attitudes() % 13);
        const int16_t pitch = static_cast<int16_t>(attitudes() % 2 ? attitudes() % 20 : 348 + attitudes() % 12);
        const Page sky = horizon(bank, pitch);
        RandomPage(static_cast<uint32_t>(n)).draw(*plain, queue);
        const Page page = plain->drawing();
        const bool fits = bothWays(page, "a random page");
        // Told that the page holds sky and ground outside a box, the check
        // looks only inside it and says what it says looking everywhere:
        // the box of the pixels drawn over, and a wider one.
        ASSERT_TRUE(std::all_of(sky.begin(), sky.end(), [](uint8_t a) { return a == 13 || a == 14; }));
        PixelBox drawnOver;
        for (int i = 0; i < pagePixels; ++i) {
            if (page[i] != sky[i]) drawnOver.include(i % pageWidth, i % pageWidth, i / pageWidth);
        }
        EXPECT_EQ(frameOverlayFits(overlay(), page, drawnOver), fits) << "page " << n;
        drawnOver.includeOnPage(static_cast<int>(attitudes() % 400) - 40, static_cast<int>(attitudes() % 260) - 30,
                                static_cast<int>(attitudes() % 400) - 40, static_cast<int>(attitudes() % 260) - 30);
        EXPECT_EQ(frameOverlayFits(overlay(), page, drawnOver), fits) << "page " << n << ", a wider box";
        if (fits) {
            ++fitted;
            // Now and then against the rules read literally as well, which
            // do not lean on the real fill.
            if (fitted % 8 == 0) {
                EXPECT_TRUE(fast->drawing() == withPanel(frameByTheRules(page))) << "page " << n;
            }
        }
        if (HasFailure()) break;
    }
    // Both paths are taken often enough for the comparison to mean something.
    EXPECT_GT(fitted, pages / 4);
    EXPECT_LT(fitted, pages * 9 / 10);
    RecordProperty("overlayPages", fitted);
}

// Each frame of the world tour, just before its cockpit frame is drawn, is
// drawn on both ways: through the overlay where it fits, told where the
// frame's steps drew (as runFrame tells it), and the plain steps.
TEST(FrameOverlayInFlight, DrawsNearlyEveryFrameOfTheWorldTourAndEachAsTheFillsWould) {
    testing::ScriptedFlight flight(testing::flightScript("world-tour.txt"));
    ASSERT_TRUE(flight.startUp());
    FillQueue queue;
    const auto plain = std::make_unique<RasterDisplay>();
    const auto fast = std::make_unique<RasterDisplay>();
    int frames = 0, fitted = 0, differing = 0;
    const auto watch = [&](const Program& program, const PixelBox& drawnOver) {
        ++frames;
        plain->drawing() = program.display.drawing();
        fast->drawing() = program.display.drawing();
        plainFrame(*plain, queue);
        putImage(*plain, panelLeft, panelTop, program.panel, putReplace);
        if (drawCockpitFrame(*fast, queue, program.frameOverlay, drawnOver)) {
            ++fitted;
        } else {
            putImage(*fast, panelLeft, panelTop, program.panel, putReplace);
        }
        if (!(plain->drawing() == fast->drawing())) ++differing;
    };
    while (testing::runFrameSteps(flight.program(), watch)) {}
    EXPECT_EQ(frames, flight.scriptFrames());
    EXPECT_EQ(differing, 0);
    EXPECT_GT(fitted, frames * 9 / 10);
    RecordProperty("overlayFallbacks", frames - fitted);
}

}  // namespace
}  // namespace tarnwick
