#include "world/record_lines.h"

#include <string>
#include <string_view>

namespace tarnwick {

namespace {

constexpr int64_t mostSlips = 3;
constexpr int64_t matchedPerSlip = 4;

// Raised when the lines cannot be records one a line.
struct NotOneRecordALine {};

std::string numbers(int64_t count) { return std::to_string(count) + (count == 1 ? " number" : " numbers"); }

std::string withArticle(const char* name) {
    return (std::string_view("aeiou").find(name[0]) == std::string_view::npos ? "a " : "an ") + std::string(name);
}

class LineWalk {
public:
    explicit LineWalk(std::span<const LineWords> lines) : lines_(lines) {}

    std::optional<WorldProblem> run() {
        try {
            for (const SectionLayout& section : worldLayout) {
                const int64_t records = count(section.count);
                for (int64_t number = 1; number <= records; ++number) record(section, number, records);
            }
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
    int64_t count(const FieldLayout& field) {
        const LineWords& words = line();
        const std::optional<int64_t> first = words.leading[0];
        if (!first || *first < 0 || *first > field.high) throw NotOneRecordALine{};
        check(words, field.name, 1, "where a count stands alone");
        return *first;
    }

    // A record's line: as long as its fields, or, for a record that holds a
    // list, as its count on the line makes it. A count that leads the line
    // must be a number for the line to be the record at all, as a section's
    // count must; one further in may be missing from a line that is short,
    // which is then held to the record's other fields.
    void record(const SectionLayout& section, int64_t number, int64_t records) {
        const LineWords& words = line();
        const std::string what = recordName(section, number);
        const auto counted = std::find_if(section.fields.begin(), section.fields.end(),
                                          [](const FieldLayout& field) { return field.role == FieldRole::Count; });
        if (counted == section.fields.end()) {
            const auto length = static_cast<int64_t>(section.fields.size());
            const std::string others = records > 1 ? "where the others hold " : "where it should hold ";
            check(words, what, length, others + std::to_string(length));
            return;
        }
        const auto fixed = static_cast<int64_t>(section.fields.size()) - 1;
        const auto at = static_cast<size_t>(counted - section.fields.begin());
        const std::optional<int64_t> listed = words.leading[at];
        if (!listed && at > 0) {
            check(words, what, fixed,
                  "where " + withArticle(section.record) + " holds at least " + std::to_string(fixed), true);
            return;
        }
        if (!listed || *listed < 0 || *listed > INT16_MAX) throw NotOneRecordALine{};
        const int64_t length = *listed + fixed;
        check(words, what, length,
              std::string("where its ") + counted->name + ", " + std::to_string(*listed) + ", makes " +
                  std::to_string(length),
              true);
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
