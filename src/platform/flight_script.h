#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Largest COUNT one line may hold; the total is kept in 64 bits.
constexpr int64_t maxScriptLineCount = 2147483647;

// The input of one scripted frame.
struct FrameInput {
    uint8_t axis0 = 0;
    uint8_t axis1 = 0;
    bool buttonA = false;
    bool buttonC = false;
    bool operator==(const FrameInput&) const = default;
};

// One script line: its input held for count consecutive frames.
struct ScriptLine {
    int64_t count = 0;
    FrameInput input;
};

struct FlightScript {
    std::vector<ScriptLine> lines;
    int64_t frameCount = 0;
};

// Either a script or the one-line reason it was refused ("FILE:LINE: why").
struct ParseResult {
    FlightScript script;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses script text; name is used in error messages.
ParseResult parseScript(std::string_view text, std::string_view name);
ParseResult parseScriptFile(const std::string& path);

// Walks the frames of a script in order without expanding it.
class FrameCursor {
public:
    explicit FrameCursor(const FlightScript& script) : script_(&script) {}
    // The input of the next frame; only valid while frames remain.
    FrameInput next();
    int64_t framesDone() const { return done_; }

private:
    const FlightScript* script_;
    size_t line_ = 0;
    int64_t usedOfLine_ = 0;
    int64_t done_ = 0;
};

}  // namespace tarnwick
