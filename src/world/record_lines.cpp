#include "world/record_lines.h"

#include <string>

#include "world/world_file_limits.h"
#include "world/world_tables.h"

namespace tarnwick {

namespace {

constexpr int64_t mostSlips = 3;
constexpr int64_t matchedPerSlip = 4;

// Raised when the lines cannot be records one a line.
struct NotOneRecordALine {};

std::string numbers(int64_t count) { return std::to_string(count) + (count == 1 ? " number" : " numbers"); }

class LineWalk {
public:
    explicit LineWalk(std::span<const LineWords> lines) : lines_(lines) {}

    std::optional<WorldProblem> run() {
        try {
            const int64_t dials = count("the dial count", dialCapacity);
            for (int64_t i = 1; i <= dials; ++i) fixed("dial " + std::to_string(i), 4, dials);
            const int64_t entries = count("the palette count", paletteEntryLimit);
            for (int64_t a = 1; a <= entries; ++a) fixed("the colour of attribute " + std::to_string(a), 1, entries);
            const int64_t vertices = count("the vertex count", tableCapacity);
            for (int64_t v = 1; v <= vertices; ++v) fixed("vertex " + std::to_string(v), 3, vertices);
            const int64_t faces = count("the face count", tableCapacity);
            for (int64_t f = 1; f <= faces; ++f) face(f);
            const int64_t objects = count("the object count", tableCapacity);
            for (int64_t b = 1; b <= objects; ++b) object(b);
        } catch (const NotOneRecordALine&) {
            return std::nullopt;
        }
        if (next_ != lines_.size() || slips_ == 0 || slips_ > mostSlips || matched_ < matchedPerSlip * slips_) {
            return std::nullopt;
        }
        return firstSlip_;
    }

private:
    const LineWords& line() {
        if (next_ == lines_.size()) throw NotOneRecordALine{};
        return lines_[next_++];
    }

    // A count alone on its line; its value, which must fit its table, says
    // how many lines of records follow.
    int64_t count(const char* what, int64_t limit) {
        const LineWords& words = line();
        if (!words.first || *words.first < 0 || *words.first > limit) throw NotOneRecordALine{};
        check(words, what, 1, "where a count stands alone");
        return *words.first;
    }

    void fixed(const std::string& what, int64_t length, int64_t records) {
        const std::string others = records > 1 ? "where the others hold " : "where it should hold ";
        check(line(), what, length, others + std::to_string(length));
    }

    void face(int64_t f) {
        const LineWords& words = line();
        if (!words.first || *words.first < 0 || *words.first > INT16_MAX) throw NotOneRecordALine{};
        const int64_t length = *words.first + 4;
        check(words, "face " + std::to_string(f), length,
              "where its corner count, " + std::to_string(*words.first) + ", makes " + std::to_string(length), true);
    }

    void object(int64_t b) {
        const LineWords& words = line();
        const std::string what = "object " + std::to_string(b);
        if (!words.fourth) {
            check(words, what, 5, "where an object holds at least 5", true);
            return;
        }
        if (*words.fourth < 0 || *words.fourth > INT16_MAX) throw NotOneRecordALine{};
        const int64_t length = *words.fourth + 5;
        check(words, what, length,
              "where its face count, " + std::to_string(*words.fourth) + ", makes " + std::to_string(length), true);
    }

    // Whether the line holds its record's length; counted for the verdict,
    // and the first that does not is kept. counted: the length comes from
    // a count on the line itself, which may be the number that is wrong.
    void check(const LineWords& words, const std::string& what, int64_t length, const std::string& where,
               bool counted = false) {
        if (words.count == length) {
            ++matched_;
            return;
        }
        if (slips_++ > 0) return;
        std::string reason = what + " holds " + numbers(words.count) + " on its line " + where;
        if (words.count < length) {
            reason += ": a number may be missing here";
        } else {
            reason += counted ? ": a number may be left over here, or the count be wrong"
                              : ": a number may be left over here";
        }
        firstSlip_ = WorldProblem{words.line, words.column, reason, {}};
    }

    std::span<const LineWords> lines_;
    size_t next_ = 0;
    int64_t matched_ = 0;
    int64_t slips_ = 0;
    std::optional<WorldProblem> firstSlip_;
};

}  // namespace

std::optional<WorldProblem> recordLineSlip(std::span<const LineWords> lines) { return LineWalk(lines).run(); }

}  // namespace tarnwick
