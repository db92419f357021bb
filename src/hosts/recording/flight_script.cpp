/*
 * Reads flight scripts into packed lines and plays them back a frame at a time. parseScript runs a
 * Parser over a byte source: nextLine gathers a line across buffer refills, parseLine checks it
 * and appends it to the FlightScript, and the first error ends the run. FlightScript keeps each
 * line as one 64-bit word in fixed-size blocks, so long scripts stay small. FrameCursor then
 * unpacks a line and hands out its input COUNT times.
 */
#include "hosts/recording/flight_script.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "hosts/shared/file_source.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick {

namespace {

// A line packed into 49 bits: COUNT in bits 0 to 30, the axes in 31 to 38
// and 39 to 46, the buttons in 47 and 48.
uint64_t pack(const ScriptLine& line) {
    // Nothing is masked here, so the count must already be within 2147483647, which is 31 one
    // bits; a larger one would spill into axis0.
    return static_cast<uint64_t>(line.count) | static_cast<uint64_t>(line.input.axis0) << 31 |
           static_cast<uint64_t>(line.input.axis1) << 39 | static_cast<uint64_t>(line.input.buttonA) << 47 |
           static_cast<uint64_t>(line.input.buttonC) << 48;
}

ScriptLine unpack(uint64_t bits) {
    ScriptLine line;
    line.count = static_cast<int64_t>(bits & 0x7FFFFFFF);
    // The cast keeps the low 8 bits, which drops the fields packed above this one.
    line.input.axis0 = static_cast<uint8_t>(bits >> 31);
    line.input.axis1 = static_cast<uint8_t>(bits >> 39);
    line.input.buttonA = (bits >> 47 & 1) != 0;
    line.input.buttonC = (bits >> 48 & 1) != 0;
    return line;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The parser's state: the source read a buffer at a time, the line being
// gathered, and the line number, which counts every line, blank or not.
class Parser {
public:
    // The name is made printable once, as every message starts with it. The source is held by
    // reference and must outlive the parser.
    Parser(ByteSource& source, std::string_view name) : source_(source), name_(printable(name)) {}

    ParseResult run() {
        ParseResult result;
        while (nextLine()) {
            std::string_view line(line_.data(), length_);
            if (lineNumber_ == 1 && line.starts_with(byteOrderMark)) line.remove_prefix(byteOrderMark.size());
            if (!parseLine(line, result)) return result;
        }
        // nextLine returns false both at the end and on an error; error_ tells them apart.
        if (!error_.empty()) {
            result.error = error_;
            return result;
        }
        // A script of blank lines and comments parses without error, but there is nothing in it to
        // fly.
        if (result.script.frameCount() == 0) refuse(result, "the script holds no frames");
        return result;
    }

private:
    // Gathers the next line into line_; false at the end or on an error.
    bool nextLine() {
        length_ = 0;
        bool any = false;
        for (;;) {
            // Checked for each character, so a line may span refills: line_ keeps what was
            // gathered from the previous buffer.
            if (position_ == filled_) {
                filled_ = source_.read(buffer_.data(), buffer_.size());
                position_ = 0;
                if (filled_ == 0) {
                    if (source_.errorNumber() != 0) {
                        // Where reading stopped is no fault of the text.
                        error_ = name_ + ": cannot read the file: " + std::strerror(source_.errorNumber());
                        return false;
                    }
                    // A last line without a line feed still counts and is returned; the next call
                    // finds nothing gathered and returns false.
                    if (any) ++lineNumber_;
                    return any;
                }
            }
            // Not while a line feed may still belong to a carriage return before it, or that one
            // line would be counted twice.
            if (length_ == 0 && !skipLineFeed_) {
                // Blank lines a run at a time: a script may hold billions.
                const size_t start = position_;
                while (position_ < filled_ && buffer_[position_] == '\n') ++position_;
                lineNumber_ += static_cast<int64_t>(position_ - start);
                // The run may go on in the next buffer, so reading resumes at the refill.
                if (position_ == filled_) continue;
            }
            const char c = buffer_[position_++];
            if (skipLineFeed_) {
                // CR LF is one line end, while CR CR is two. The flag is a member, so the pair is
                // recognised even when a refill or a new call falls between its two characters.
                skipLineFeed_ = false;
                if (c == '\n') continue;
            }
            if (c == '\n' || c == '\r') {
                skipLineFeed_ = c == '\r';
                ++lineNumber_;
                return true;
            }
            any = true;
            // A line of exactly the limit passes, its line end not counted. The number in the
            // message is one higher because this line has not been counted yet.
            if (length_ == maxScriptLineLength) {
                error_ = name_ + ":" + std::to_string(lineNumber_ + 1) + ": the line is longer than " +
                         std::to_string(maxScriptLineLength) + " bytes";
                return false;
            }
            line_[length_++] = c;
        }
    }

    // "NAME:LINE: why", with the column when one is given; a script with no
    // line at all has no place to name.
    bool refuse(ParseResult& result, const std::string& why, size_t column = 0) const {
        // Appended piece by piece, not as ":" + number: GCC 12 at -O3 takes
        // that for a possible overlap (-Wrestrict), a known false alarm.
        std::string where = name_;
        if (lineNumber_ > 0) {
            where += ':';
            where += std::to_string(lineNumber_);
        }
        if (column > 0) {
            where += ':';
            where += std::to_string(column);
        }
        result.error = where + ": " + why;
        return false;
    }

    // "# tarnwick VERSION, N frames per second", as the recorder writes it.
    static int recordedRate(std::string_view line) {
        constexpr std::string_view start = "# tarnwick ";
        // Any other first line, such as the recorder's "unpaced" header, gives 0, for no known
        // rate.
        if (!line.starts_with(start) || !line.ends_with(recordedRateWords)) return 0;
        line.remove_suffix(recordedRateWords.size());
        // The last comma is sought because the version may hold one: "# tarnwick 1, b, 60", left
        // after the suffix is cut, gives 60.
        const size_t comma = line.rfind(", ");
        int64_t rate = 0;
        if (comma == std::string_view::npos || !wholeNumber(line.substr(comma + 2), 1, maxFramesPerSecond, rate))
            return 0;
        return static_cast<int>(rate);
    }

    bool parseLine(std::string_view line, ParseResult& result) {
        // The line is still parsed below, where the header falls away as a comment.
        if (lineNumber_ == 1) result.framesPerSecond = recordedRate(line);
        // A world may be named only before the first frame line; later lines are not looked at for
        // one. This comes before comments are cut, so that the world line is seen whole.
        if (result.script.lineCount() == 0) {
            const WorldLineReading reading = readWorldLine(line);
            if (reading.kind == WorldLineReading::Kind::Damaged) {
                return refuse(result, "a damaged world line: " + reading.problem, reading.column);
            }
            if (reading.kind == WorldLineReading::Kind::Whole) {
                if (result.world) return refuse(result, "the script names its world twice");
                result.world = reading.world;
                return true;
            }
        }
        // A comment may follow the fields: "3 75 75 A # climb" keeps its four.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::array<std::string_view, 4> parts;
        size_t count = 0;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            const size_t start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            if (i > start) {
                // Fields past the fourth are counted but not stored, so the message gives the true
                // number without writing outside parts.
                if (count < parts.size()) parts[count] = line.substr(start, i - start);
                ++count;
            }
        }
        if (count == 0) return true;
        if (count != 4) {
            return refuse(result, "expected COUNT AXIS0 AXIS1 BUTTONS, found " + std::to_string(count) + " fields");
        }
        ScriptLine scripted;
        int64_t axis0 = 0;
        int64_t axis1 = 0;
        if (!wholeNumber(parts[0], 1, maxScriptLineCount, scripted.count)) {
            return refuse(result, "COUNT must be a whole number from 1 to 2147483647, found " + quoted(parts[0]));
        }
        if (!wholeNumber(parts[1], 0, 255, axis0)) {
            return refuse(result, "AXIS0 must be 0 to 255, found " + quoted(parts[1]));
        }
        if (!wholeNumber(parts[2], 0, 255, axis1)) {
            return refuse(result, "AXIS1 must be 0 to 255, found " + quoted(parts[2]));
        }
        const std::string_view buttons = parts[3];
        if (buttons == "A" || buttons == "AC") scripted.input.buttonA = true;
        if (buttons == "C" || buttons == "AC") scripted.input.buttonC = true;
        // Text such as "CA" or "a" sets neither button and is refused here; "-" sets neither and
        // passes.
        if (buttons != "-" && !scripted.input.buttonA && !scripted.input.buttonC) {
            return refuse(result, "BUTTONS must be one of - A C AC, found " + quoted(buttons));
        }
        // Subtracting from the limit avoids forming the sum first. A total of exactly the limit is
        // accepted.
        if (result.script.frameCount() > maxScriptFrames - scripted.count) {
            return refuse(result, "the script holds more than 2^40 frames");
        }
        // The range checks above make these casts lossless.
        scripted.input.axis0 = static_cast<uint8_t>(axis0);
        scripted.input.axis1 = static_cast<uint8_t>(axis1);
        result.script.append(scripted);
        return true;
    }

    ByteSource& source_;
    std::string name_;
    std::array<char, 65536> buffer_{};
    // The bytes from position_ up to filled_ are still unread; when the two are equal the buffer
    // is used up.
    size_t position_ = 0;
    size_t filled_ = 0;
    std::array<char, maxScriptLineLength> line_{};
    size_t length_ = 0;
    bool skipLineFeed_ = false;
    // Counts finished lines, so it is the current line's number once nextLine has returned it.
    int64_t lineNumber_ = 0;
    std::string error_;
};

}  // namespace

void FlightScript::append(const ScriptLine& line) {
    // True for the first line and whenever the last block is full, so back() has room for the
    // line.
    if (lines_ % blockLines == 0) blocks_.emplace_back();
    blocks_.back()[lines_ % blockLines] = pack(line);
    ++lines_;
    frames_ += line.count;
}

// index must be below lineCount(): neither lookup checks it.
ScriptLine FlightScript::line(size_t index) const { return unpack(blocks_[index / blockLines][index % blockLines]); }

bool wholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    // from_chars takes no plus sign, so one is removed here. The digit test then refuses "-5",
    // "+-5" and "++5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and the value in range, so "12x" fails. value may have been
    // changed even so, here to 12, and counts only when true is returned.
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

ParseResult parseScript(ByteSource& source, std::string_view name) {
    // The parser's buffers are large; it lives on the heap, not the stack.
    const auto parser = std::make_unique<Parser>(source, name);
    return parser->run();
}

ParseResult parseScript(std::string_view text, std::string_view name) {
    // The source need only last for this call, as parseScript reads it to the end or to an error
    // before returning.
    MemorySource source(text);
    return parseScript(source, name);
}

ParseResult parseScriptFile(const std::string& path, ByteObserver* observer) {
    FileSource source;
    if (!source.open(path)) {
        ParseResult result;
        result.error = printable(path) + ": cannot read the file: " + std::strerror(source.errorNumber());
        return result;
    }
    // Set before parsing starts, since parseScript does all its reading in one go.
    source.observe(observer);
    return parseScript(source, path);
}

FrameInput FrameCursor::next() {
    // A frame must be left: past the last line this would index outside the script.
    const ScriptLine line = script_->line(line_);
    ++done_;
    // A line with COUNT 3 gives its input on three calls; the third brings usedOfLine_ to 3, moves
    // to the next line and starts again from 0.
    if (++usedOfLine_ == line.count) {
        ++line_;
        usedOfLine_ = 0;
    }
    return line.input;
}

}  // namespace tarnwick
