#include "hosts/web/page_session.h"

#include <emscripten.h>

namespace {

EM_JS(int, tarnwick_requested_fps, (), {
    const value = new URLSearchParams(location.search).get('fps');
    if (value === null || value.length < 1 || value.length > 4 || /[^0-9]/.test(value) || Number(value) > 1000) {
        return -1;
    }
    return Number(value);
});

EM_JS(int, tarnwick_trace_requested, (), { return new URLSearchParams(location.search).has('trace') ? 1 : 0; });

// The flight "Play a flight" left for this page, part 0 its file name and
// part 1 its text: the byte length (-1 when there is none), then a copy.
EM_JS(int, tarnwick_played_length, (int part), {
    try {
        const value = sessionStorage.getItem(part === 0 ? 'tarnwick-play-name' : 'tarnwick-play-text');
        return value === null ? -1 : lengthBytesUTF8(value);
    } catch (e) {
        return -1;
    }
});

EM_JS(void, tarnwick_played_copy, (int part, char* out, int size), {
    const value = sessionStorage.getItem(part === 0 ? 'tarnwick-play-name' : 'tarnwick-play-text') || String();
    stringToUTF8(value, out, size);
});

// Taken once: a reload after it flies with the user's own input again.
EM_JS(void, tarnwick_played_forget, (), {
    try {
        sessionStorage.removeItem('tarnwick-play-name');
        sessionStorage.removeItem('tarnwick-play-text');
    } catch (e) {
    }
});

EM_JS(void, tarnwick_record_chunk, (const char* text, int length), {
    (Module.tarnwickRecording = Module.tarnwickRecording || []).push(UTF8ToString(text, length));
});

EM_JS(void, tarnwick_trace_line, (const char* text, int length), {
    (window.tarnwick.trace = window.tarnwick.trace || []).push(UTF8ToString(text, length));
});

EM_JS(void, tarnwick_script_refused, (const char* message), {
    if (Module.onScriptRefused) Module.onScriptRefused(UTF8ToString(message));
});

std::optional<std::string> played(int part) {
    const int length = tarnwick_played_length(part);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<size_t>(length) + 1, '\0');
    tarnwick_played_copy(part, value.data(), length + 1);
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
    request.playedName = played(0);
    if (request.playedName) request.playedText = played(1).value_or("");
    tarnwick_played_forget();
    return request;
}

bool PageRecordingSink::write(std::string_view text) {
    tarnwick_record_chunk(text.data(), static_cast<int>(text.size()));
    return true;
}

void traceToPage(std::string_view line) { tarnwick_trace_line(line.data(), static_cast<int>(line.size())); }

void announceRefusedScript(const std::string& message) { tarnwick_script_refused(message.c_str()); }

}  // namespace tarnwick::web
