/*
 * Flies a script through the program and collects the positions it passes. flyTrack joins the
 * scripted input and a recording output in one backend, then runTarnwick runs the program on it.
 * Each page shown can add a point to the caller's vector.
 */
#include "replay/flight_track.h"

#include <memory>

#include "app/entry.h"
#include "app/program.h"
#include "display/page_output.h"
#include "hosts/recording/scripted_input.h"

namespace tarnwick::replay {

namespace {

// A display output that shows nothing and notes where each frame was flown.
class TrackOutput final : public PageOutput {
public:
    explicit TrackOutput(std::vector<TrackPoint>& track) : track_(track) {}

    void attach(const Program& program) { program_ = &program; }

    void pageShown(const RasterDisplay&) override {
        if (!program_) return;
        const TrackPoint point{program_->flight.posX, program_->flight.posZ};
        // Only a repeat of the point just before is dropped: A, A, B, A becomes A, B, A.
        if (track_.empty() || track_.back() != point) track_.push_back(point);
    }
    void refresh(const RasterDisplay&) override {}

private:
    std::vector<TrackPoint>& track_;
    const Program* program_ = nullptr;
};

}  // namespace

int flyTrack(const FlightScript& script, const LoadedWorld& world, std::vector<TrackPoint>& track,
             std::ostream& errors) {
    ScriptedInput input(script);
    TrackOutput output(track);
    const Backend backend{&output, &input, &input, &input};
    auto program = std::make_unique<Program>(backend, world.stream());
    // The program needs the backend to be built, so both ends are attached afterwards, before the
    // run.
    input.attach(program->joystick);
    output.attach(*program);
    return runTarnwick(*program, errors);
}

}  // namespace tarnwick::replay
