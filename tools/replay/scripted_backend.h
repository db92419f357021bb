#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "replay/replay_script.h"

namespace replay {

struct ReplayOptions {
    bool trace = false;
    std::vector<int64_t> dumpFrames;  // sorted, no repeats
    std::string outDir;
};

// The backend of the replay tool: the title wait gets one key at once,
// frame k's controls read the script's frame k, the key poll of the last
// frame answers SPACE, and every page swap can be traced and dumped.
class ScriptedBackend final : public tarnwick::PageOutput,
                              public tarnwick::KeySource,
                              public tarnwick::JoystickDevice,
                              public tarnwick::ButtonTicker {
public:
    ScriptedBackend(const ReplayScript& script, ReplayOptions options, std::FILE* traceOut);

    tarnwick::Backend backend() { return {this, this, this, this}; }
    // The program this backend serves; needed to trace its state and to tick
    // its button poll in step with the script.
    void attach(tarnwick::Program& program) { program_ = &program; }

    int64_t framesShown() const { return framesShown_; }

    void pageShown(const tarnwick::RasterDisplay& display) override;
    void refresh(const tarnwick::RasterDisplay&) override {}
    void pumpKeys(tarnwick::KeyQueue& queue) override;
    void sampleAxes(std::array<uint8_t, tarnwick::axisCount>& readings) override;
    bool buttonDown(int button) override;
    // The poll is ticked by the script, once per frame, so nothing runs on
    // its own.
    void start(tarnwick::Joystick&) override {}
    void stop() override {}

private:
    void trace() const;
    void dump(const tarnwick::RasterDisplay& display) const;

    const ReplayScript& script_;
    ReplayOptions options_;
    std::FILE* traceOut_;
    tarnwick::Program* program_ = nullptr;
    FrameCursor cursor_;
    FrameInput input_;
    bool titleKeyGiven_ = false;
    int64_t framesShown_ = 0;
    size_t nextDump_ = 0;
};

}  // namespace replay
