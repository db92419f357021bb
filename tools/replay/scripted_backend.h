#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/recording/flight_script.h"
#include "hosts/recording/scripted_input.h"
#include "hosts/shared/frame_pacer.h"
#include "replay/flight_gif.h"
#include "replay/flight_video.h"
#include "replay/replay_options.h"

namespace tarnwick::replay {

// The backend of the replay tool: the script is the keyboard and the
// joystick (ScriptedInput), and every page swap can be traced and dumped.
class ScriptedBackend final : public PageOutput {
public:
    // framesPerSecond is the flight's rate, which the video keeps.
    ScriptedBackend(const FlightScript& script, ReplayOptions options, std::FILE* traceOut,
                    int framesPerSecond = defaultFramesPerSecond);

    Backend backend() { return {this, &input_, &input_, &input_}; }
    // The program this backend serves; needed to trace its state and to tick
    // its button poll in step with the script.
    void attach(Program& program);

    int64_t framesShown() const { return framesShown_; }

    // The GIF of --gif and the video of --video: started before the
    // flight, so that a file that cannot be written is found at once, and
    // put in place after it. False with a reason naming the file.
    bool startMovingPictures(std::string& error);
    bool finishMovingPictures(std::string& error);
    // The dumped frames are not synced one by one: this waits for them all
    // to reach the disk, once the flight is over. False with a reason.
    bool syncDumps(std::string& error);

    void pageShown(const RasterDisplay& display) override;
    void refresh(const RasterDisplay&) override {}

private:
    void dump(const RasterDisplay& display);
    // Ends the flight with error, the frames dumped so far synced.
    [[noreturn]] void fail(const std::string& error);

    ScriptedInput input_;
    ReplayOptions options_;
    std::FILE* traceOut_;
    Program* program_ = nullptr;
    int64_t framesShown_ = 0;
    size_t nextDump_ = 0;
    bool dumped_ = false;
#if TARNWICK_REPLAY_GIF
    std::unique_ptr<FlightGif> gif_;
#endif
#if TARNWICK_REPLAY_VIDEO
    std::unique_ptr<FlightVideo> video_;
#endif
};

}  // namespace tarnwick::replay
