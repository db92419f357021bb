// The page asks the program what a recording's header says, so that it
// reads the world line and the frame rate as every other reader of flights
// does, with the program's own reader: once the program has run, the page
// sets Module.tarnwickAskedFlight to the text and calls
// Module._tarnwick_recording_header(), which leaves
// { world: { name, hash } or null, framesPerSecond } in
// Module.tarnwickRecordingHeader. world is null when the text names no world,
// framesPerSecond 0 when it is unpaced or names no rate; both are so for a
// text that is no flight at all.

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
EM_JS(void, tarnwick_answer_header, (const char* name, const char* hash, int framesPerSecond), {
    Module.tarnwickRecordingHeader = {
        world: name ? { name: UTF8ToString(name), hash: UTF8ToString(hash) } : null,
        framesPerSecond,
    };
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_recording_header() {
    const int length = tarnwick_asked_length();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    tarnwick_asked_copy(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    const tarnwick::ParseResult parsed = tarnwick::parseScript(text, "the flight");
    if (!parsed.ok()) {
        tarnwick_answer_header(nullptr, nullptr, 0);
    } else if (parsed.world) {
        tarnwick_answer_header(parsed.world->name.c_str(), parsed.world->hash.c_str(), parsed.framesPerSecond);
    } else {
        tarnwick_answer_header(nullptr, nullptr, parsed.framesPerSecond);
    }
}
