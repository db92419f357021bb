#include "world/world_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "world/record_lines.h"
#include "world/world_layout.h"
#include "world/world_tokens.h"

namespace tarnwick {

namespace {

// Raised where reading cannot go on: what the rest of the words are is
// unknown. The problem is told already.
struct Stop {};

RecordPlace placeOf(const WorldToken& token) { return RecordPlace{token.line, token.column}; }

// The values of one record as read, before it is kept.
struct RecordRead {
    RecordPlace place;
    std::array<int64_t, keptKinds> kept{};
    std::vector<int64_t> listed;
    bool sound = true;

    int64_t operator[](KeptAs as) const { return kept[static_cast<size_t>(as)]; }
};

// The last value of the stream: "the last object's size".
std::string lastValue() {
    const SectionLayout& last = std::end(worldLayout)[-1];
    return std::string("the last ") + last.record + "'s " + last.fields.back().name;
}

// Drops the records that start on the line given or after it.
template <typename Record>
void dropFrom(std::vector<Record>& records, int64_t line) {
    std::erase_if(records, [&](const Record& record) { return record.place.line >= line; });
}

// Walks the stream by its layout (world_layout.h), each value checked
// against the range of the field it fills, keeping each record and the
// words of each line.
class WorldCheck {
public:
    explicit WorldCheck(ByteSource& source) : tokens_(source) {}

    WorldFile run() {
        values_.reserve(27500);
        try {
            for (size_t id = 0; id < std::size(worldLayout); ++id) section(static_cast<WorldSection>(id));
            if (WorldToken token; nextTallied(token))
                refuseAt(token, "the world ends with " + lastValue() + ", but more follows");
            linesWhole_ = true;
        } catch (const Stop&) {
            tallyTheRest();
        }
        tellLineSlip();
        WorldFile file;
        file.problems = std::move(problems_);
        file.records = std::move(records_);
        if (file.ok()) file.values = std::move(values_);
        return file;
    }

private:
    // The next word, which must be a whole number: one that is none leaves
    // the rest unknown, as it may stand for several.
    WorldToken number(const std::string& what) {
        WorldToken token;
        if (!nextTallied(token)) refuseHere("the file ends where " + what + " should be");
        if (!token.isNumber) refuseAt(token, what + " must be a whole number", token.text);
        last_ = token;
        return token;
    }

    // The reason a value is out of low to high, or nothing when it is not.
    static std::optional<std::string> outOfRange(const WorldToken& token, const std::string& what, int64_t low,
                                                 int64_t high, const std::string& why) {
        if (!token.tooLarge && token.value >= low && token.value <= high) return std::nullopt;
        const std::string found = token.tooLarge ? token.text : std::to_string(token.value);
        return what + " must be " + std::to_string(low) + " to " + std::to_string(high) + " (" + why + "), found " +
               found;
    }

    void keep(const WorldToken& token, bool inRange) {
        values_.push_back(inRange ? static_cast<int32_t>(token.value) : 0);
    }

    // A count: the records or values after it depend on it, so one out of
    // range stops reading.
    int64_t count(const std::string& what, const FieldLayout& field) {
        const WorldToken token = number(what);
        if (const auto reason = outOfRange(token, what, field.low, field.high, field.why)) refuseAt(token, *reason);
        keep(token, true);
        return token.value;
    }

    // A value, within its field's range or, for a record number, within the
    // records of its section read so far; one out of range is refused and
    // reading goes on, the record no longer sound. 0 when out of range.
    int64_t value(const std::string& what, const FieldLayout& field) {
        int64_t low = field.low, high = field.high;
        std::string why = field.why;
        if (field.refersTo) {
            const char* target = sectionLayout(*field.refersTo).record;
            high = counts_[static_cast<size_t>(*field.refersTo)];
            if (high == 0) refuseNext(what + " names a " + target + ", but the world has none");
            low = 1;
            why = std::string("a ") + target + " number";
        }
        const WorldToken token = number(what);
        const auto reason = outOfRange(token, what, low, high, why);
        keep(token, !reason);
        if (!reason) return token.value;
        tellAt(token, *reason);
        sound_ = false;
        return 0;
    }

    void section(WorldSection id) {
        const SectionLayout& layout = sectionLayout(id);
        const int64_t records = count(layout.count.name, layout.count);
        counts_[static_cast<size_t>(id)] = records;
        if (id == WorldSection::Palette) records_.palette = PaletteRecord{placeOf(last_), records};
        int64_t listedInAll = 0;
        for (int64_t number = 1; number <= records; ++number) record(id, number, listedInAll);
    }

    // One record, field by field; listedInAll counts the values the lists
    // of the section's records hold so far.
    void record(WorldSection id, int64_t number, int64_t& listedInAll) {
        const SectionLayout& layout = sectionLayout(id);
        RecordRead read;
        sound_ = true;
        int64_t listed = 0;
        for (size_t f = 0; f < layout.fields.size(); ++f) {
            const FieldLayout& field = layout.fields[f];
            if (field.role == FieldRole::Listed) {
                for (int64_t k = 1; k <= listed; ++k)
                    read.listed.push_back(value(valueName(layout, field, number, k), field));
            } else if (field.role == FieldRole::Count) {
                listed = count(valueName(layout, field, number), field);
                if (field.listedLimit > 0)
                    tellListedInAll(layout, number, layout.fields[f + 1], field, listedInAll, listed);
            } else {
                read.kept[static_cast<size_t>(field.kept)] = value(valueName(layout, field, number), field);
            }
            if (f == 0) read.place = placeOf(last_);
        }
        read.sound = sound_;
        keepRecord(id, std::move(read));
    }

    // Tells of the record whose list first takes the section's lists past
    // their limit.
    void tellListedInAll(const SectionLayout& layout, int64_t number, const FieldLayout& listedField,
                         const FieldLayout& count, int64_t& listedInAll, int64_t listed) {
        const bool within = listedInAll <= count.listedLimit;
        listedInAll += listed;
        if (!within || listedInAll <= count.listedLimit) return;
        const std::string values = std::string(listedField.name) + "s";
        tellAt(last_, recordName(layout, number) + "'s " + values + " bring the " + values + " listed to " +
                          std::to_string(listedInAll) + ", more than the " + std::to_string(count.listedLimit) + " " +
                          count.listedWhy);
    }

    // Keeps what the checks of what records make look at (world_records.h).
    void keepRecord(WorldSection id, RecordRead&& read) {
        switch (id) {
        case WorldSection::Dials:
            records_.dials.push_back(DialRecord{.place = read.place,
                                                .centreX = read[KeptAs::X],
                                                .centreY = read[KeptAs::Y],
                                                .radius = read[KeptAs::Radius],
                                                .sound = read.sound});
            break;
        case WorldSection::Palette: break;
        case WorldSection::Vertices:
            records_.vertices.push_back(VertexRecord{.place = read.place,
                                                     .x = read[KeptAs::X],
                                                     .y = read[KeptAs::Y],
                                                     .z = read[KeptAs::Z],
                                                     .sound = read.sound});
            break;
        case WorldSection::Faces:
            records_.faces.push_back(FaceRecord{.place = read.place,
                                                .corners = std::move(read.listed),
                                                .normalBase = read[KeptAs::NormalBase],
                                                .normalTip = read[KeptAs::NormalTip],
                                                .sound = read.sound});
            break;
        case WorldSection::Objects:
            records_.objects.push_back(ObjectRecord{.place = read.place,
                                                    .x = read[KeptAs::X],
                                                    .y = read[KeptAs::Y],
                                                    .z = read[KeptAs::Z],
                                                    .faces = std::move(read.listed),
                                                    .size = read[KeptAs::Size],
                                                    .sound = read.sound});
            break;
        }
    }

    // The next word, false at the end; a file too large or unreadable is
    // refused where reading stopped.
    bool nextWord(WorldToken& token) {
        // refuseHere throws, so neither failing case falls through to the next or reaches the
        // final return.
        switch (tokens_.next(token)) {
        case WorldTokens::Status::Word: return true;
        case WorldTokens::Status::End: return false;
        case WorldTokens::Status::TooBig:
            refuseHere("the file is larger than " + std::to_string(maxWorldFileBytes) +
                       " bytes, the most a world file may hold");
        case WorldTokens::Status::ReadError:
            refuseHere(std::string("cannot read the file: ") + std::strerror(tokens_.errorNumber()));
        }
        return false;
    }

    bool nextTallied(WorldToken& token) {
        if (!nextWord(token)) return false;
        tally(token);
        return true;
    }

    // Counts the word into its line's words.
    void tally(const WorldToken& token) {
        if (lines_.empty() || lines_.back().line != token.line)
            lines_.push_back(LineWords{.line = token.line, .column = token.column});
        LineWords& words = lines_.back();
        if (words.count < static_cast<int64_t>(words.leading.size()) && token.isNumber && !token.tooLarge)
            words.leading[static_cast<size_t>(words.count)] = token.value;
        ++words.count;
    }

    // After reading stopped, the words left, for the lines they are on.
    void tallyTheRest() {
        WorldToken token;
        WorldTokens::Status status;
        while ((status = tokens_.next(token)) == WorldTokens::Status::Word) tally(token);
        linesWhole_ = status == WorldTokens::Status::End;
    }

    // The line that holds more or fewer numbers than its record, in a file
    // that otherwise holds one record a line: a refusal that explains the
    // first refusal after it, or a warning when none follows.
    void tellLineSlip() {
        if (!linesWhole_) return;
        std::optional<WorldProblem> slip = recordLineSlip(lines_);
        if (!slip) return;
        slip->slip = true;
        const auto later = [&](const WorldProblem& problem) { return !placedBefore(problem, *slip); };
        auto after = std::find_if(problems_.begin(), problems_.end(),
                                  [&](const WorldProblem& problem) { return problem.refuses() && later(problem); });
        if (after == problems_.end()) {
            slip->kind = WorldProblem::Kind::Warning;
            problems_.insert(std::find_if(problems_.begin(), problems_.end(), later), *slip);
            return;
        }
        problems_.erase(after + 1, problems_.end());
        problems_.insert(std::find_if(problems_.begin(), problems_.end(), later), *slip);
        dropFrom(records_.dials, slip->line);
        dropFrom(records_.vertices, slip->line);
        dropFrom(records_.faces, slip->line);
        dropFrom(records_.objects, slip->line);
        if (records_.palette && records_.palette->place.line >= slip->line) records_.palette.reset();
    }

    // A problem that leaves reading to go on.
    void tellAt(const WorldToken& token, const std::string& reason) {
        problems_.push_back(WorldProblem{token.line, token.column, reason, {}});
    }

    [[noreturn]] void refuseAt(const WorldToken& token, const std::string& reason, const std::string& found = {}) {
        problems_.push_back(WorldProblem{token.line, token.column, reason, found});
        throw Stop{};
    }

    [[noreturn]] void refuseHere(const std::string& reason) {
        problems_.push_back(WorldProblem{tokens_.line(), tokens_.column(), reason, {}});
        throw Stop{};
    }

    // A problem with the value still to come, reported where it starts.
    [[noreturn]] void refuseNext(const std::string& reason) {
        if (WorldToken token; nextTallied(token)) refuseAt(token, reason);
        refuseHere(reason);
    }

    WorldTokens tokens_;
    WorldToken last_;
    std::vector<int32_t> values_;
    std::vector<WorldProblem> problems_;
    WorldRecords records_;
    std::vector<LineWords> lines_;
    bool linesWhole_ = false;
    bool sound_ = true;
    std::array<int64_t, std::size(worldLayout)> counts_{};
};

}  // namespace

bool WorldFile::ok() const {
    return std::none_of(problems.begin(), problems.end(), [](const WorldProblem& p) { return p.refuses(); });
}

WorldProblem WorldFile::refusal() const {
    const auto first =
        std::find_if(problems.begin(), problems.end(), [](const WorldProblem& p) { return p.refuses(); });
    return first == problems.end() ? WorldProblem{} : *first;
}

WorldFile readWorldFile(ByteSource& source) { return WorldCheck(source).run(); }

}  // namespace tarnwick
