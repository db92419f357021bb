#include "hosts/web/page_session.h"

#include <emscripten.h>

namespace {

// ?fps=N in the address, else the rate the page's settings chose
// (Module.tarnwickFramesPerSecond): a shared flight's address names the
// rate it was flown at, which wins.
// clang-format off
EM_JS(int, tarnwick_requested_fps, (), {
    const value = new URLSearchParams(location.search).get('fps');
    if (value === null || value.length < 1 || value.length > 4 || /[^0-9]/.test(value) || Number(value) > 1000) {
        const chosen = Module.tarnwickFramesPerSecond;
        return Number.isInteger(chosen) && chosen >= 0 && chosen <= 1000 ? chosen : -1;
    }
    return Number(value);
});
// clang-format on

// clang-format off
EM_JS(int, tarnwick_trace_requested, (), { return new URLSearchParams(location.search).has('trace') ? 1 : 0; });
// clang-format on

// The flight this page flies, if any, moved into Module.tarnwickFlight
// ({ name, text }) and taken once: one the page read from a link is there
// already, before the program starts; else one that "Play a flight" left in
// sessionStorage for the reloaded page. Either way the sessionStorage keys
// are cleared, so a reload after it flies with the user's own input again.
// clang-format off
EM_JS(void, tarnwick_take_played, (), {
    try {
        const name = sessionStorage.getItem('tarnwick-play-name');
        if (!Module.tarnwickFlight && name !== null) {
            Module.tarnwickFlight = { name, text: sessionStorage.getItem('tarnwick-play-text') || String() };
        }
        sessionStorage.removeItem('tarnwick-play-name');
        sessionStorage.removeItem('tarnwick-play-text');
    } catch (e) {
    }
});
// clang-format on

// The name (field 0) or the text (field 1) of the flight taken: its byte
// length (-1 when there is no flight), then a copy.
// clang-format off
EM_JS(int, tarnwick_played_length, (int field), {
    const flight = Module.tarnwickFlight;
    return flight ? lengthBytesUTF8(field === 0 ? flight.name : flight.text) : -1;
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_played_copy, (int field, char* out, int size), {
    const flight = Module.tarnwickFlight;
    stringToUTF8(field === 0 ? flight.name : flight.text, out, size);
});
// clang-format on

// The program holds its own copy; the page's can go.
// clang-format off
EM_JS(void, tarnwick_played_forget, (), { delete Module.tarnwickFlight; });
// clang-format on

// The world the page hands over, if any: Module.tarnwickWorld ({ name,
// bytes, fromLink }, bytes a Uint8Array of the world file as it was opened,
// which may hold bytes that are no UTF-8 in its comments, fromLink true for
// a link's world). The byte length of its name (field 0) or of its bytes
// (field 1), -1 when there is no world, then a copy. The page keeps its
// own, to share with the flight.
// clang-format off
EM_JS(int, tarnwick_world_length, (int field), {
    const world = Module.tarnwickWorld;
    if (!world) return -1;
    return field === 0 ? lengthBytesUTF8(world.name) : world.bytes.length;
});
// clang-format on

// clang-format off
EM_JS(int, tarnwick_world_from_link, (), { return Module.tarnwickWorld && Module.tarnwickWorld.fromLink ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(void, tarnwick_world_copy, (int field, char* out, int size), {
    const world = Module.tarnwickWorld;
    if (field === 0) stringToUTF8(world.name, out, size);
    else HEAPU8.set(world.bytes.subarray(0, size), out);
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_record_chunk, (const char* text, int length), {
    (Module.tarnwickRecording = Module.tarnwickRecording || []).push(UTF8ToString(text, length));
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_trace_line, (const char* text, int length), {
    if (Module.onTraceLine) Module.onTraceLine(UTF8ToString(text, length));
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_script_refused, (const char* message), {
    if (Module.onScriptRefused) Module.onScriptRefused(UTF8ToString(message));
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_script_played, (double frames, int framesPerSecond), {
    if (Module.onScriptPlayed) Module.onScriptPlayed(frames, framesPerSecond);
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_world_refused, (const char* message), {
    if (Module.onWorldRefused) Module.onWorldRefused(UTF8ToString(message));
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_world_named, (const char* name), {
    if (Module.onWorld) Module.onWorld(UTF8ToString(name));
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_world_warned, (int count, const char* text), {
    if (Module.onWorldWarnings) Module.onWorldWarnings(count, UTF8ToString(text));
});
// clang-format on

std::optional<std::string> played(int field) {
    const int length = tarnwick_played_length(field);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<size_t>(length) + 1, '\0');
    tarnwick_played_copy(field, value.data(), length + 1);
    value.resize(static_cast<size_t>(length));
    return value;
}

std::optional<std::string> world(int field) {
    const int length = tarnwick_world_length(field);
    if (length < 0) return std::nullopt;
    // The name is copied with the terminating NUL stringToUTF8 writes; the
    // bytes as they are.
    const int room = field == 0 ? length + 1 : length;
    std::string value(static_cast<size_t>(room), '\0');
    tarnwick_world_copy(field, value.data(), room);
    value.resize(static_cast<size_t>(length));
    return value;
}

}  // namespace

namespace tarnwick::web {

PageRequest readPageRequest() {
    PageRequest request;
    const int fps = tarnwick_requested_fps();
    if (fps >= 0) request.framesPerSecond = fps;
    request.trace = tarnwick_trace_requested() != 0;
    tarnwick_take_played();
    request.playedName = played(0);
    if (request.playedName) request.playedText = played(1).value_or("");
    tarnwick_played_forget();
    request.worldName = world(0);
    if (request.worldName) request.worldText = world(1).value_or("");
    request.worldFromLink = tarnwick_world_from_link() != 0;
    return request;
}

bool PageRecordingSink::write(std::string_view text) {
    tarnwick_record_chunk(text.data(), static_cast<int>(text.size()));
    return true;
}

void traceToPage(std::string_view line) { tarnwick_trace_line(line.data(), static_cast<int>(line.size())); }

void announceRefusedScript(const std::string& message) { tarnwick_script_refused(message.c_str()); }

// A script holds at most 2^40 frames, which a double carries exactly.
void announcePlayedScript(int64_t frames, int framesPerSecond) {
    tarnwick_script_played(static_cast<double>(frames), framesPerSecond);
}

void announceRefusedWorld(const std::string& message) { tarnwick_world_refused(message.c_str()); }

void announceWorld(const std::string& name) { tarnwick_world_named(name.c_str()); }

void announceWorldWarnings(size_t count, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    tarnwick_world_warned(static_cast<int>(count), text.c_str());
}

}  // namespace tarnwick::web
