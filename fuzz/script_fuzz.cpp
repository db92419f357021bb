// libFuzzer target: the replay script parser on any text. It never crashes;
// a refusal names the file and a line of the text ("NAME:LINE: why"), and a
// script it accepts reads back the same from its own plain rendering.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/flight_script.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "script fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

constexpr std::string_view scriptName = "flight.txt";

void checkRefusal(const std::string& error, std::string_view text) {
    if (error.compare(0, scriptName.size() + 1, std::string(scriptName) + ":") != 0)
        fault("a refusal without the file name", error);
    size_t i = scriptName.size() + 1;
    size_t line = 0;
    const size_t digitsStart = i;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9') line = line * 10 + (error[i++] - '0');
    if (i == digitsStart || error.compare(i, 2, ": ") != 0 || error.size() <= i + 2)
        fault("a refusal without a line and a reason", error);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (line > lines) fault("a refusal names a line past the end", error);
}

std::string render(const tarnwick::FlightScript& script) {
    std::string text;
    for (const tarnwick::ScriptLine& line : script.lines) {
        const char* buttons = line.input.buttonA ? (line.input.buttonC ? "AC" : "A")
                                                 : (line.input.buttonC ? "C" : "-");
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
        return 0;
    }
    int64_t frames = 0;
    for (const tarnwick::ScriptLine& line : parsed.script.lines) {
        if (line.count < 1) fault("an accepted line without frames", std::to_string(line.count));
        frames += line.count;
    }
    if (frames != parsed.script.frameCount || frames < 1) fault("the frame count is off", render(parsed.script));

    const tarnwick::ParseResult again = tarnwick::parseScript(render(parsed.script), scriptName);
    if (!again.ok() || render(again.script) != render(parsed.script) ||
        again.script.frameCount != parsed.script.frameCount) {
        fault("an accepted script reads back otherwise", render(parsed.script));
    }
    return 0;
}
