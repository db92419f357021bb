#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// What is wrong with a world file, and where: the line and column of the
// word that breaks a rule, of the record it is about, or of the place where
// reading stopped. A refusal keeps the world from flying; a warning tells
// of a world that flies, but not as its author is likely to have meant.
struct WorldProblem {
    enum class Kind { Refusal, Warning };

    int64_t line = 0;
    int64_t column = 0;
    std::string reason;
    // The word as written when it is no number at all ("found ..." is added
    // by whoever shows the reason, with the word made printable); else empty.
    std::string found;
    Kind kind = Kind::Refusal;
    // A line that holds more or fewer numbers than its record
    // (record_lines.h): a refusal when a refusal follows it, which it may
    // explain, else a warning.
    bool slip = false;

    bool refuses() const { return kind == Kind::Refusal; }
};

// Whether a lies before b in the file.
inline bool placedBefore(const WorldProblem& a, const WorldProblem& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace tarnwick
