#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "display/page_output.h"
#include "display/raster_display.h"
#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick::testing {

// Records every page swap (drawing page, shown page) and counts refreshes.
class RecordingOutput : public PageOutput {
public:
    void pageShown(const RasterDisplay& display) override {
        swaps.emplace_back(display.drawPage(), display.shownPage());
    }
    void refresh(const RasterDisplay&) override { ++refreshes; }

    std::vector<std::pair<int, int>> swaps;
    int refreshes = 0;
};

// Types the scheduled keys: pump i delivers batch i (nothing once the batches
// run out).
class ScheduledKeys : public KeySource {
public:
    explicit ScheduledKeys(std::deque<std::vector<KeyText>> scheduled = {}) : batches(std::move(scheduled)) {}
    void pumpKeys(KeyQueue& queue) override {
        ++pumps;
        if (batches.empty()) return;
        for (const KeyText& key : batches.front()) queue.push(key);
        batches.pop_front();
    }
    bool endRequested() const override { return endFromPump > 0 && pumps >= endFromPump; }

    std::deque<std::vector<KeyText>> batches;
    int pumps = 0;
    int endFromPump = 0;  // the host asks to end from this pump on (0: never)
};

inline KeyText key(char c) { return KeyText::character(c); }

}  // namespace tarnwick::testing
