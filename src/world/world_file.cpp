#include "world/world_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "common/attributes_and_limits.h"
#include "world/record_lines.h"
#include "world/world_file_limits.h"
#include "world/world_tables.h"
#include "world/world_tokens.h"

namespace tarnwick {

namespace {

// Raised where reading cannot go on: what the rest of the words are is
// unknown. The problem is told already.
struct Stop {};

std::string numbered(const char* what, int64_t number) { return std::string(what) + " " + std::to_string(number); }

RecordPlace placeOf(const WorldToken& token) { return RecordPlace{token.line, token.column}; }

// Drops the records that start on the line given or after it.
template <typename Record>
void dropFrom(std::vector<Record>& records, int64_t line) {
    std::erase_if(records, [&](const Record& record) { return record.place.line >= line; });
}

// Walks the stream in the loader's order, each value checked against the
// range of the field it fills, keeping each record and the words of each
// line.
class WorldCheck {
public:
    explicit WorldCheck(ByteSource& source) : tokens_(source) {}

    WorldFile run() {
        values_.reserve(27500);
        try {
            dialsAndPalette();
            vertices();
            faces();
            objects();
            if (WorldToken token; nextTallied(token)) {
                refuseAt(token, "the world ends with the last object's size, but more follows");
            }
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
                                                 int64_t high, const char* why) {
        if (!token.tooLarge && token.value >= low && token.value <= high) return std::nullopt;
        const std::string found = token.tooLarge ? token.text : std::to_string(token.value);
        return what + " must be " + std::to_string(low) + " to " + std::to_string(high) + " (" + why + "), found " +
               found;
    }

    void keep(const WorldToken& token, bool inRange) {
        values_.push_back(inRange ? static_cast<int32_t>(token.value) : 0);
    }

    // A count, from low to high: the records after it depend on it, so one
    // out of range stops reading.
    int64_t count(const std::string& what, int64_t low, int64_t high, const char* why) {
        const WorldToken token = number(what);
        if (const auto reason = outOfRange(token, what, low, high, why)) refuseAt(token, *reason);
        keep(token, true);
        return token.value;
    }

    // A field's value, from low to high; one out of range is refused and
    // reading goes on, the record no longer sound. 0 when out of range.
    int64_t field(const std::string& what, int64_t low, int64_t high, const char* why) {
        const WorldToken token = number(what);
        const auto reason = outOfRange(token, what, low, high, why);
        keep(token, !reason);
        if (!reason) return token.value;
        tellAt(token, *reason);
        sound_ = false;
        return 0;
    }

    int64_t field16(const std::string& what, const char* why = "a 16-bit integer") {
        return field(what, INT16_MIN, INT16_MAX, why);
    }

    // Starts a record at the word about to be read.
    void startRecord() { sound_ = true; }

    // Where the record just started begins: the word read first.
    RecordPlace recordPlace() const { return placeOf(last_); }

    void dialsAndPalette() {
        const int64_t dials = count("the dial count", minDials, dialCapacity,
                                    "the dial table holds 10, and dial 2 carries the heading needle");
        for (int64_t i = 1; i <= dials; ++i) {
            const std::string name = numbered("dial", i);
            startRecord();
            DialRecord dial;
            dial.centreX = field16(name + "'s centre x");
            dial.place = recordPlace();
            dial.centreY = field16(name + "'s centre y");
            dial.radius = field16(name + "'s radius");
            field(name + "'s colour attribute", 0, colourLimit, "one of the display's 16 attributes");
            dial.sound = sound_;
            records_.dials.push_back(dial);
        }
        const int64_t entries = count("the palette count", 0, paletteEntryLimit, "the palette sets attributes 1 to 15");
        records_.palette = PaletteRecord{recordPlace(), entries};
        for (int64_t a = 1; a <= entries; ++a) {
            field("the colour of attribute " + std::to_string(a), 0, colourLimit, "one of the display's 16 colours");
        }
    }

    void vertices() {
        vertexCount_ = count("the vertex count", 0, tableCapacity, "the vertex table holds 800");
        for (int64_t v = 1; v <= vertexCount_; ++v) {
            const std::string name = numbered("vertex", v);
            startRecord();
            VertexRecord vertex;
            vertex.x = field16(name + "'s x", "stored as a 16-bit integer");
            vertex.place = recordPlace();
            vertex.y = field16(name + "'s y", "stored as a 16-bit integer");
            vertex.z = field16(name + "'s z", "stored as a 16-bit integer");
            vertex.sound = sound_;
            records_.vertices.push_back(vertex);
        }
    }

    void faces() {
        faceCount_ = count("the face count", 0, tableCapacity, "the face table holds 800");
        for (int64_t f = 1; f <= faceCount_; ++f) {
            const std::string name = numbered("face", f);
            startRecord();
            FaceRecord face;
            const int64_t corners = count(name + "'s corner count", minCorners, drawableCornerLimit,
                                          "fewer corners enclose no fill, and a face of more cannot be drawn");
            face.place = recordPlace();
            for (int64_t k = 1; k <= corners; ++k)
                face.corners.push_back(vertexNumber(name + "'s corner " + std::to_string(k)));
            face.normalBase = vertexNumber(name + "'s normal base");
            face.normalTip = vertexNumber(name + "'s normal tip");
            field(name + "'s colour attribute", lowestFaceColour, highestFaceColour,
                  "15 is the border every fill stops at, and 0 covers the outlines");
            face.sound = sound_;
            records_.faces.push_back(std::move(face));
        }
    }

    int64_t vertexNumber(const std::string& what) {
        if (vertexCount_ == 0) refuseNext(what + " names a vertex, but the world has none");
        return field(what, 1, vertexCount_, "a vertex number");
    }

    void objects() {
        const int64_t objects = count("the object count", 0, tableCapacity, "the object table holds 800");
        int64_t listed = 0;
        for (int64_t b = 1; b <= objects; ++b) {
            const std::string name = numbered("object", b);
            startRecord();
            ObjectRecord object;
            object.x = field16(name + "'s x");
            object.place = recordPlace();
            object.y = field16(name + "'s y");
            object.z = field16(name + "'s z");
            const int64_t faces = count(name + "'s face count", 0, objectFaceLimit, "an object lists at most 10");
            const bool withinFrame = listed <= visibleFaceLimit;
            listed += faces;
            if (withinFrame && listed > visibleFaceLimit) {
                tellAt(last_, name + "'s faces bring the faces listed to " + std::to_string(listed) +
                                  ", more than the 799 one frame can show");
            }
            for (int64_t j = 1; j <= faces; ++j) {
                const std::string what = name + "'s face " + std::to_string(j);
                if (faceCount_ == 0) refuseNext(what + " names a face, but the world has none");
                object.faces.push_back(field(what, 1, faceCount_, "a face number"));
            }
            object.size = field(name + "'s size", -maxObjectSize, maxObjectSize,
                                "its collision radius squared, 3 size^2, is a 32-bit integer");
            object.sound = sound_;
            records_.objects.push_back(std::move(object));
        }
    }

    // The next word, false at the end; a file too large or unreadable is
    // refused where reading stopped.
    bool nextWord(WorldToken& token) {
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
            lines_.push_back(LineWords{token.line, token.column, 0, std::nullopt, std::nullopt});
        LineWords& words = lines_.back();
        std::optional<int64_t> value;
        if (token.isNumber && !token.tooLarge) value = token.value;
        if (words.count == 0) words.first = value;
        if (words.count == 3) words.fourth = value;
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
    int64_t vertexCount_ = 0;
    int64_t faceCount_ = 0;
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
