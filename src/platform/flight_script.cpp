/*
 * Turns script text into counted runs of input and plays them back frame by frame. parseScript
 * takes one line at a time, cuts its comment, checks the four fields and appends a ScriptLine,
 * stopping at the first fault with an error that names the line. FrameCursor then walks those
 * lines without checks of its own, relying on the parser to refuse empty scripts and counts below
 * 1.
 */
#include "platform/flight_script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tarnwick {

namespace {

// A carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A whole decimal number within [low, high], nothing else in the field.
bool wholeNumber(std::string_view field, int64_t low, int64_t high, int64_t& value) {
    if (field.empty()) return false;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Text such as 12x ends the conversion short of last, and a number too big for 64 bits sets
    // error; both are refused.
    return error == std::errc() && end == last && value >= low && value <= high;
}

}  // namespace

ParseResult parseScript(std::string_view text, std::string_view name) {
    ParseResult result;
    int lineNumber = 0;
    auto refuse = [&](const std::string& why) {
        std::ostringstream message;
        message << name << ':' << lineNumber << ": " << why;
        result.error = message.str();
        return result;
    };
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> parts = fields(line);
        // Blank and comment-only lines hold no frames but were counted above, so error messages
        // keep the file's own line numbers.
        if (parts.empty()) continue;
        if (parts.size() != 4) {
            return refuse("expected COUNT AXIS0 AXIS1 BUTTONS, found " +
                          std::to_string(parts.size()) + " fields");
        }
        ScriptLine scripted;
        int64_t axis0 = 0;
        int64_t axis1 = 0;
        if (!wholeNumber(parts[0], 1, maxScriptLineCount, scripted.count)) {
            return refuse("COUNT must be a whole number from 1 to 2147483647");
        }
        if (!wholeNumber(parts[1], 0, 255, axis0)) return refuse("AXIS0 must be 0 to 255");
        if (!wholeNumber(parts[2], 0, 255, axis1)) return refuse("AXIS1 must be 0 to 255");
        const std::string_view buttons = parts[3];
        if (buttons == "-") {
        } else if (buttons == "A") {
            scripted.input.buttonA = true;
        } else if (buttons == "C") {
            scripted.input.buttonC = true;
        } else if (buttons == "AC") {
            scripted.input.buttonA = scripted.input.buttonC = true;
        } else {
            return refuse("BUTTONS must be one of - A C AC");
        }
        scripted.input.axis0 = static_cast<uint8_t>(axis0);
        scripted.input.axis1 = static_cast<uint8_t>(axis1);
        result.script.lines.push_back(scripted);
        result.script.frameCount += scripted.count;
    }
    if (result.script.frameCount == 0) return refuse("the script holds no frames");
    return result;
}

ParseResult parseScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // An empty file sets the fail bit on text, not on file, so it passes here and parseScript
    // refuses it for holding no frames.
    if (!file || file.bad()) {
        ParseResult result;
        result.error = path + ":0: cannot read the file";
        return result;
    }
    return parseScript(text.str(), path);
}

FrameInput FrameCursor::next() {
    const ScriptLine& line = script_->lines[line_];
    ++done_;
    // With counts 2 and 1, the second call moves line_ on, but line still refers to the first
    // entry and its input is returned; the third call reads the second entry.
    if (++usedOfLine_ == line.count) {
        ++line_;
        usedOfLine_ = 0;
    }
    return line.input;
}

}  // namespace tarnwick
