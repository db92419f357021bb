/*
 * Replays a recording through the whole program and gathers one trace line for each pageShown
 * call; a refresh adds none. The scripted backend supplies everything but the output, which is
 * swapped for the collector before the program is built on it. The collector reads the flight
 * through its program pointer, so that must be set before the run starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/flight_trace.h"
#include "replay/scripted_backend.h"

namespace tarnwick::testing {

// Collects the trace of every frame shown.
class TracedOutput : public PageOutput {
public:
    void pageShown(const RasterDisplay&) override {
        // Numbered from the lines already held, so the first page shown is frame 1.
        trace.emplace_back(
            traceLine(static_cast<int64_t>(trace.size()) + 1, program->flight, program->frame.visibleFaceCount).view());
    }
    void refresh(const RasterDisplay&) override {}
    Program* program = nullptr;
    std::vector<std::string> trace;
};

// The trace of every frame that a recording replays into.
inline std::vector<std::string> replayTrace(const std::string& recording) {
    const ParseResult parsed = parseScript(recording, "recording.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    replay::ScriptedBackend scripted(parsed.script, {}, nullptr);
    TracedOutput traced;
    Backend backend = scripted.backend();
    backend.output = &traced;
    auto program = std::make_unique<Program>(backend);
    scripted.attach(*program);
    traced.program = program.get();
    std::ostringstream errors;
    EXPECT_EQ(runTarnwick(*program, errors), 0) << errors.str();
    return traced.trace;
}

}  // namespace tarnwick::testing
