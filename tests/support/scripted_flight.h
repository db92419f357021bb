#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "app/frame_loop.h"
#include "app/program.h"
#include "app/start_up.h"
#include "hosts/recording/flight_script.h"
#include "replay/scripted_backend.h"
#include "world/world_data.h"

namespace tarnwick::testing {

// A replay script flown through the whole program on the replay tool's
// backend, one frame at a time, so a test can look at every frame.
class ScriptedFlight {
public:
    // world, if given, must outlive the flight.
    explicit ScriptedFlight(const std::string& scriptPath, std::span<const int32_t> world = worldData())
        : parsed_(parseScriptFile(scriptPath)) {
        if (!parsed_.ok()) throw std::runtime_error(parsed_.error);
        backend_ = std::make_unique<replay::ScriptedBackend>(parsed_.script, replay::ReplayOptions{}, nullptr);
        program_ = std::make_unique<Program>(backend_->backend(), world);
        backend_->attach(*program_);
    }

    // Title screen, loading and the initial FlightState.
    bool startUp() { return tarnwick::startUp(*program_); }
    // One frame of the real frame loop; false after the script's last frame.
    bool runFrame() { return tarnwick::runFrame(*program_); }

    Program& program() { return *program_; }
    int64_t scriptFrames() const { return parsed_.script.frameCount(); }

private:
    ParseResult parsed_;
    std::unique_ptr<replay::ScriptedBackend> backend_;
    std::unique_ptr<Program> program_;
};

inline std::string flightScript(const std::string& name) {
    return std::string(TARNWICK_SOURCE_DIR) + "/scripts/flights/" + name;
}

}  // namespace tarnwick::testing
