#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_source.h"
#include "hosts/shared/world_identity.h"

namespace tarnwick {

// The limits of a flight script. A line holds at most 4096 bytes (its end
// not counted) and COUNT at most 2147483647 frames; the whole script at
// most 2^40 frames, some 580 years at 60 frames a second.
constexpr int64_t maxScriptLineCount = 2147483647;
constexpr size_t maxScriptLineLength = 4096;
constexpr int64_t maxScriptFrames = int64_t{1} << 40;
// Skipped at the start of a script.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// A recording's first line, "# tarnwick VERSION, N frames per second",
// ends in these words after its rate.
constexpr std::string_view recordedRateWords = " frames per second";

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

// The lines of a script, 8 bytes each, kept in blocks that are never
// copied as the script grows: what a script holds in memory is 8 bytes a
// line, whatever its frames or its bytes.
class FlightScript {
public:
    // A line of 1 to maxScriptLineCount frames.
    void append(const ScriptLine& line);

    size_t lineCount() const { return lines_; }
    ScriptLine line(size_t index) const;
    int64_t frameCount() const { return frames_; }

private:
    static constexpr size_t blockLines = 8192;

    // A deque never moves its blocks, so growing never holds two copies.
    std::deque<std::array<uint64_t, blockLines>> blocks_;
    size_t lines_ = 0;
    int64_t frames_ = 0;
};

// Either a script or the one-line reason it was refused ("FILE:LINE: why";
// "FILE:LINE:COLUMN: why" for a damaged world line; "FILE: why" for a file
// that cannot be read or holds no line at all), the name and any quoted
// field made printable.
struct ParseResult {
    FlightScript script;
    // The world a recording names on a "# world sha256:..." line among the
    // lines before its first frame (the recorder writes it second), which
    // must be whole there; after the first frame such a line is a comment.
    // None for the built-in world and for scripts written by hand, which fly
    // in any world.
    std::optional<WorldIdentity> world;
    // The rate a recording's first line names; 0 for an unpaced one and
    // for a script that names none.
    int framesPerSecond = 0;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses a script a line at a time: nothing is held but its lines, 8 bytes
// each. A UTF-8 byte order mark at the start is skipped; a line ends at LF,
// CR LF or a lone CR. name is used in messages.
ParseResult parseScript(ByteSource& source, std::string_view name);
ParseResult parseScript(std::string_view text, std::string_view name);

ParseResult parseScriptFile(const std::string& path, ByteObserver* observer = nullptr);

// A whole decimal number from low to high and nothing else: an optional
// '+', then digits. The one number grammar of scripts and of the tools'
// frame lists.
bool wholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value);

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
