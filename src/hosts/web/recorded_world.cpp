// The page asks the program which world a flight's text names, so that it
// reads the world line as every other reader of flights does, with the
// program's own reader: once the program has run, the page sets
// Module.tarnwickAskedFlight to the text and calls
// Module._tarnwick_recorded_world(), which leaves { name, hash } in
// Module.tarnwickRecordedWorld, or null when the text names no world (or is
// no flight at all).

#include <emscripten.h>

#include <string>

#include "hosts/recording/flight_script.h"

namespace {

// clang-format off
EM_JS(int, tarnwick_asked_length, (), { return lengthBytesUTF8(Module.tarnwickAskedFlight); });
// clang-format on

// clang-format off
EM_JS(void, tarnwick_asked_copy, (char* out, int size), { stringToUTF8(Module.tarnwickAskedFlight, out, size); });
// clang-format on

// clang-format off
EM_JS(void, tarnwick_answer_world, (const char* name, const char* hash), {
    Module.tarnwickRecordedWorld = name ? { name: UTF8ToString(name), hash: UTF8ToString(hash) } : null;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_recorded_world() {
    const int length = tarnwick_asked_length();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    tarnwick_asked_copy(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    const tarnwick::ParseResult parsed = tarnwick::parseScript(text, "the flight");
    if (parsed.ok() && parsed.world) {
        tarnwick_answer_world(parsed.world->name.c_str(), parsed.world->hash.c_str());
    } else {
        tarnwick_answer_world(nullptr, nullptr);
    }
}
