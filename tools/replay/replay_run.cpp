#include "replay/replay_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/entry.h"
#include "replay/scripted_backend.h"

namespace replay {

namespace {

constexpr const char* usage =
    "usage: tarnwick-replay SCRIPT [--trace] [--dump LIST --out DIR] [--bench]";

bool parseFrameList(const std::string& list, std::vector<int64_t>& frames) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        int64_t frame = 0;
        const char* first = list.data() + start;
        const char* last = list.data() + end;
        const auto [stop, error] = std::from_chars(first, last, frame);
        if (first == last || error != std::errc() || stop != last || frame < 1) return false;
        frames.push_back(frame);
        start = end + 1;
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return true;
}

}  // namespace

int runReplay(const std::vector<std::string>& args, std::FILE* out, std::ostream& errors) {
    std::string scriptPath;
    ReplayOptions options;
    bool bench = false;
    bool haveDump = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--bench") {
            bench = true;
        } else if (arg == "--dump" && i + 1 < args.size()) {
            if (!parseFrameList(args[++i], options.dumpFrames)) {
                errors << "tarnwick-replay: --dump takes frame numbers (1 or more) separated by commas\n";
                return exitUsage;
            }
            haveDump = true;
        } else if (arg == "--out" && i + 1 < args.size()) {
            options.outDir = args[++i];
        } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
            scriptPath = arg;
        } else {
            errors << usage << '\n';
            return exitUsage;
        }
    }
    if (scriptPath.empty() || haveDump != !options.outDir.empty()) {
        errors << usage << '\n';
        return exitUsage;
    }

    const ParseResult parsed = parseScriptFile(scriptPath);
    if (!parsed.ok()) {
        errors << parsed.error << '\n';
        return exitUsage;
    }
    if (haveDump) {
        std::error_code error;
        std::filesystem::create_directories(options.outDir, error);
        if (error) {
            errors << "tarnwick-replay: cannot create " << options.outDir << ": " << error.message() << '\n';
            return exitOutput;
        }
    }

    ScriptedBackend scripted(parsed.script, options, out);
    auto program = std::make_unique<tarnwick::Program>(scripted.backend());
    scripted.attach(*program);

    std::chrono::steady_clock::time_point flightStart;
    int status = 0;
    try {
        status = tarnwick::runTarnwick(*program, errors,
                                       [&] { flightStart = std::chrono::steady_clock::now(); });
    } catch (const std::runtime_error& error) {
        errors << "tarnwick-replay: " << error.what() << '\n';
        return exitOutput;
    }
    const auto flightEnd = std::chrono::steady_clock::now();
    if (status == 0 && bench) {
        const double seconds = std::chrono::duration<double>(flightEnd - flightStart).count();
        const int64_t frames = scripted.framesShown();
        std::fprintf(out, "%" PRId64 " frames in %.3f s: %.1f frames/s\n", frames, seconds,
                     seconds > 0 ? frames / seconds : 0.0);
    }
    std::fflush(out);
    return status;
}

}  // namespace replay
