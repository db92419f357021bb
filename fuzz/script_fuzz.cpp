// libFuzzer target: the flight script parser on any text, whole and read in
// pieces, lines over its length limit included. It never crashes; a refusal
// names the file and a line of the text ("NAME:LINE: why", with the column
// for a damaged world line), and a script it accepts reads back the same
// from its own plain rendering.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/recording/flight_script.h"
#include "chunked_source.h"

namespace {

using tarnwick::fuzzing::ChunkedSource;

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "script fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

constexpr std::string_view scriptName = "flight.txt";

// "NAME:LINE: why", "NAME:LINE:COLUMN: why" (a damaged world line) or, for
// a text without a single line, "NAME: why".
void checkRefusal(const std::string& error, std::string_view text) {
    if (error.compare(0, scriptName.size() + 1, std::string(scriptName) + ":") != 0)
        fault("a refusal without the file name", error);
    size_t i = scriptName.size() + 1;
    auto number = [&](size_t& value) {
        const size_t start = i;
        value = 0;
        while (i < error.size() && error[i] >= '0' && error[i] <= '9') value = value * 10 + (error[i++] - '0');
        return i > start;
    };
    size_t line = 0;
    if (!number(line)) {
        if (!text.empty() || error.compare(i, 1, " ") != 0) fault("a refusal without a line", error);
        return;
    }
    if (line == 0) fault("a refusal names line 0", error);
    if (i + 1 < error.size() && error[i] == ':' && error[i + 1] != ' ') {
        ++i;
        size_t column = 0;
        if (!number(column) || column == 0) fault("a refusal with a column that is none", error);
    }
    if (error.compare(i, 2, ": ") != 0 || error.size() <= i + 2) fault("a refusal without a reason", error);
    // Lines end at LF, CR LF or a lone CR, as the parser reads them.
    size_t lines = 1;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) ++lines;
    }
    if (line > lines) fault("a refusal names a line past the end", error);
}

std::string render(const tarnwick::FlightScript& script) {
    std::string text;
    for (size_t i = 0; i < script.lineCount(); ++i) {
        const tarnwick::ScriptLine line = script.line(i);
        const char* buttons = line.input.buttonA ? (line.input.buttonC ? "AC" : "A") : (line.input.buttonC ? "C" : "-");
        text += std::to_string(line.count) + ' ' + std::to_string(line.input.axis0) + ' ' +
                std::to_string(line.input.axis1) + ' ' + buttons + '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tarnwick::ParseResult parsed = tarnwick::parseScript(text, scriptName);
    if (!parsed.ok()) {
        checkRefusal(parsed.error, text);
        ChunkedSource chunked(text);
        if (tarnwick::parseScript(chunked, scriptName).error != parsed.error) {
            fault("a text read in pieces is refused otherwise", parsed.error);
        }
        return 0;
    }
    // The same text read in small pieces, as a pipe may give it, parses the
    // same: the line gathering does not depend on where a read ends.
    ChunkedSource chunked(text);
    const tarnwick::ParseResult pieces = tarnwick::parseScript(chunked, scriptName);
    if (pieces.error != parsed.error) fault("a text read in pieces parses otherwise", pieces.error);

    int64_t frames = 0;
    for (size_t i = 0; i < parsed.script.lineCount(); ++i) {
        const tarnwick::ScriptLine line = parsed.script.line(i);
        if (line.count < 1) fault("an accepted line without frames", std::to_string(line.count));
        frames += line.count;
    }
    if (frames != parsed.script.frameCount() || frames < 1) fault("the frame count is off", render(parsed.script));

    const tarnwick::ParseResult again = tarnwick::parseScript(render(parsed.script), scriptName);
    if (!again.ok() || render(again.script) != render(parsed.script) ||
        again.script.frameCount() != parsed.script.frameCount()) {
        fault("an accepted script reads back otherwise", render(parsed.script));
    }
    return 0;
}
