// libFuzzer target: the world file reader and the checks of what its
// records make, on any text, whole and read in pieces. They never crash;
// every refusal and warning points into the text; a world they accept reads
// back the same from its own commented form, and loads and flies through
// the whole program without reaching past any table (the sanitizers watch
// every access) and without "Illegal function call".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/entry.h"
#include "app/program.h"
#include "hosts/recording/flight_script.h"
#include "replay/scripted_backend.h"
#include "hosts/shared/loaded_world.h"
#include "world/world_printing.h"
#include "chunked_source.h"

namespace {

using tarnwick::fuzzing::ChunkedSource;

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "world fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::string where(const tarnwick::WorldProblem& problem) {
    return std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " + problem.reason;
}

std::string where(const std::vector<tarnwick::WorldProblem>& problems) {
    std::string text;
    for (const tarnwick::WorldProblem& problem : problems) text += where(problem) + "\n";
    return text;
}

// A problem lies on a line of the text, at most one column past its end.
void checkPlace(const tarnwick::WorldProblem& problem, std::string_view text) {
    int64_t lines = 1;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) ++lines;
    }
    if (problem.line < 1 || problem.line > lines || problem.column < 1 ||
        problem.column > static_cast<int64_t>(text.size()) + 1) {
        fault("a problem points outside the text", where(problem));
    }
}

// A short flight, its stick and buttons taken from the text, so that the
// scene pass meets the world from several places and headings.
tarnwick::FlightScript flightFrom(std::string_view text) {
    tarnwick::FlightScript script;
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t seed = i < text.size() ? static_cast<uint8_t>(text[text.size() - 1 - i]) : 75;
        tarnwick::ScriptLine line;
        line.count = 5;
        line.input.axis0 = static_cast<uint8_t>(seed % 151);
        line.input.axis1 = static_cast<uint8_t>((seed * 7) % 151);
        line.input.buttonA = (seed & 1) != 0;
        line.input.buttonC = (seed & 2) != 0;
        script.append(line);
    }
    return script;
}

void fly(const std::vector<int32_t>& values, std::string_view text) {
    const tarnwick::FlightScript script = flightFrom(text);
    tarnwick::replay::ScriptedBackend scripted(script, tarnwick::replay::ReplayOptions{}, nullptr);
    auto program = std::make_unique<tarnwick::Program>(scripted.backend(), values);
    scripted.attach(*program);
    std::ostringstream errors;
    if (tarnwick::runTarnwick(*program, errors) != 0) fault("an accepted world does not fly", errors.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tarnwick::MemorySource whole(text);
    const tarnwick::WorldFile file = tarnwick::readCheckedWorld(whole);
    // Where a read ends changes nothing.
    ChunkedSource chunked(text);
    const tarnwick::WorldFile pieces = tarnwick::readCheckedWorld(chunked);
    if (pieces.values != file.values || where(pieces.problems) != where(file.problems)) {
        fault("a text read in pieces reads otherwise", where(file.problems) + " / " + where(pieces.problems));
    }
    for (const tarnwick::WorldProblem& problem : file.problems) checkPlace(problem, text);
    if (!file.ok()) return 0;
    const std::string commented = tarnwick::commentedWorld(file.values);
    tarnwick::MemorySource printed(commented);
    if (tarnwick::readWorldFile(printed).values != file.values) fault("an accepted world reads back otherwise", "");
    fly(file.values, text);
    return 0;
}
