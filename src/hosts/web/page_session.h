#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/recording/flight_recorder.h"

namespace tarnwick::web {

// What the page asked of this run: ?fps=N sets the frame rate (0 to 1000,
// 0 unpaced; without it, the rate of the page's settings), ?trace keeps a
// trace line per frame, a flight to fly is handed over by the page (one opened from a link, or one chosen with
// "Play a flight" before the page was reloaded), and so is the world to fly
// in (one chosen with "Open a world", or a link's) when it is not the
// built-in one.
struct PageRequest {
    int framesPerSecond = 60;
    bool trace = false;
    std::optional<std::string> playedName;  // the script's file name, or what the page calls it
    std::string playedText;
    std::optional<std::string> worldName;  // the world file's name, or what the page calls it
    std::string worldText;                 // the file's bytes as they are
    bool worldFromLink = false;            // the world of a link, which has no name of its own
};

PageRequest readPageRequest();

// The recording of the flight, kept by the page a chunk at a time; the
// "Save flight" link downloads it once the flight has ended.
class PageRecordingSink final : public RecordingSink {
public:
    bool write(std::string_view text) override;
};

// The page's trace of the flight, a line at a time (Module.onTraceLine).
void traceToPage(std::string_view line);

// Tells the page that a played script was refused before the flight.
void announceRefusedScript(const std::string& message);
// A played flight accepted: its frames and the rate it plays at, which the
// page shows as its length and follows with a bar (Module.onScriptPlayed).
void announcePlayedScript(int64_t frames, int framesPerSecond);

// Tells the page that the world it handed over was refused before the
// flight, or the name of the world it flies in.
void announceRefusedWorld(const std::string& message);
void announceWorld(const std::string& name);
// The warnings of the world it flies in, count of them in all and the lines
// shown (Module.onWorldWarnings).
void announceWorldWarnings(size_t count, const std::vector<std::string>& lines);

}  // namespace tarnwick::web
