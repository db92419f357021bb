#include "replay/replay_run.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <cinttypes>
#include <filesystem>
#include <memory>
#include <ostream>
#include <new>
#include <streambuf>
#include <stdexcept>

#include "app/entry.h"
#include "hosts/native/atomic_file.h"
#include "hosts/native/command_line.h"
#include "hosts/native/world_option.h"
#include "hosts/recording/flight_script.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/loaded_world.h"
#include "hosts/shared/printable_text.h"
#include "replay/flight_gif.h"
#include "replay/flight_link.h"
#include "replay/flight_track.h"
#include "replay/replay_options.h"
#include "replay/scripted_backend.h"
#include "replay/world_check.h"
#include "replay/world_map.h"
#include "world/world_printing.h"

namespace tarnwick::replay {

namespace {

// The --help text goes to the tool's own standard output. A flush that
// fails (a full disk, a closed pipe) fails the stream, as any write error
// does, so that the help's exit reports it.
class FileBuffer final : public std::streambuf {
public:
    explicit FileBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(size), file_));
    }
    int sync() override { return std::fflush(file_) == 0 && !std::ferror(file_) ? 0 : -1; }

private:
    std::FILE* file_;
};

// Writes the standard output's last bytes; false (with the message on
// errors) when they did not reach their reader.
bool flushOut(std::FILE* out, std::ostream& errors) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    errors << "tarnwick-replay: cannot write the standard output: " << std::strerror(errno ? errno : EIO) << '\n';
    return false;
}

#if TARNWICK_REPLAY_LINK
// The world of a link is read once, checked as a flight would check it, and
// compressed as it is read; any but the built-in one is named in the
// flight's part too. 0, or the status to exit with.
int readLinkWorld(const std::string& path, FlightLink& link, LoadedWorld& world, std::ostream& errors) {
    if (std::string error; !loadWorldFile(path, world, error, &link.world())) {
        errors << error << '\n';
        return exitUsage;
    }
    for (const std::string& warning : world.warnings) errors << warning << '\n';
    if (isBuiltIn(world.identity)) {
        link.leaveOutWorld();
    } else {
        link.nameWorld(world.identity);
    }
    return 0;
}

// --link: the script, like the world, is read once, checked as a flight
// would check it, and compressed as it is read.
int printLink(const ReplayOptions& options, std::FILE* out, std::ostream& errors) {
    FlightLink link(options.linkUrl);
    LoadedWorld world;
    if (!options.worldPath.empty()) {
        if (const int status = readLinkWorld(options.worldPath, link, world, errors)) return status;
    }
    const std::string& scriptPath = options.scriptPath;
    const ParseResult parsed = parseScriptFile(scriptPath, &link);
    if (!parsed.ok()) {
        errors << parsed.error << '\n';
        return exitUsage;
    }
    if (const int status = checkFlightWorld("tarnwick-replay", scriptPath, parsed, world, errors)) return status;
    if (parsed.world) link.flightNamesWorld();
    std::string text;
    std::string why;
    switch (link.finish(text, why)) {
    case FlightLink::Result::Made: break;
    case FlightLink::Result::TooLong:
        errors << "tarnwick-replay: " << printable(scriptPath) << ": the flight"
               << (link.carriesWorld() ? " and its world are" : " is") << " too long for a link (over " << maxLinkLength
               << " bytes); share the file" << (link.carriesWorld() ? "s" : "") << " instead\n";
        return exitUsage;
    case FlightLink::Result::Failed:
        errors << "tarnwick-replay: cannot compress " << printable(scriptPath) << ": " << printable(why) << '\n';
        return exitOutput;
    }
    std::fprintf(out, "%s\n", text.c_str());
    return flushOut(out, errors) ? 0 : exitOutput;
}
#endif

// The folder of --dump is made, and tried with a file, before the first
// frame runs, not found unwritable after a long flight. 0, or the status
// to exit with.
int prepareDumpFolder(const std::string& outDir, std::ostream& errors) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        errors << "tarnwick-replay: cannot create " << printable(outDir) << ": " << error.message() << '\n';
        return exitOutput;
    }
    AtomicFile probe;
    std::string why;
    if (!probe.open(outDir + "/frame-probe", why)) {
        errors << "tarnwick-replay: " << why << '\n';
        return exitOutput;
    }
    return 0;
}

void printBench(int64_t shown, std::chrono::steady_clock::duration flight, std::FILE* out) {
    const double seconds = std::chrono::duration<double>(flight).count();
    std::fprintf(out, "%" PRId64 " frames in %.3f s: %.1f frames/s\n", shown, seconds,
                 seconds > 0 ? static_cast<double>(shown) / seconds : 0.0);
}

// Flies the script through the whole program, and puts in place what the
// flight made.
int fly(const ParseResult& parsed, const LoadedWorld& world, const ReplayOptions& options, std::FILE* out,
        std::ostream& errors, const char*& activity) {
    // A recording keeps the rate it was flown at; anything else, an unpaced
    // recording too, is shown at the window's own rate.
    const int rate = parsed.framesPerSecond > 0 ? parsed.framesPerSecond : defaultFramesPerSecond;
    ScriptedBackend scripted(parsed.script, options, out, rate);
    if (std::string why; !scripted.startMovingPictures(why)) {
        errors << "tarnwick-replay: " << why << '\n';
        return exitOutput;
    }
    auto program = std::make_unique<Program>(scripted.backend(), world.stream());
    scripted.attach(*program);

    std::chrono::steady_clock::time_point flightStart;
    int status = 0;
    try {
        status = runTarnwick(*program, errors, [&] { flightStart = std::chrono::steady_clock::now(); });
    } catch (const std::runtime_error& error) {
        // The message was made with any outside text in it made printable.
        errors << "tarnwick-replay: " << error.what() << '\n';
        return exitOutput;
    }
    const auto flightEnd = std::chrono::steady_clock::now();
    if (std::string why; !scripted.syncDumps(why)) {
        errors << "tarnwick-replay: " << why << '\n';
        return exitOutput;
    }
    if (status == 0 && options.bench) printBench(scripted.framesShown(), flightEnd - flightStart, out);
    // A trace or a figure that did not reach its reader is a failed run.
    if (!flushOut(out, errors)) return exitOutput;
    // The GIF and the video go in place only after a whole, successful run.
    if (status == 0) {
        activity = "writing the GIF and the video";
        if (std::string why; !scripted.finishMovingPictures(why)) {
            errors << "tarnwick-replay: " << why << '\n';
            return exitOutput;
        }
    }
    return status;
}

#if TARNWICK_REPLAY_PNG
// --world-map: the file is opened before any flight, so that one that
// cannot be written is found at once, and put in place only once the map
// is whole.
int drawMap(const ReplayOptions& options, const LoadedWorld& world, std::ostream& errors, const char*& activity) {
    ParseResult parsed;
    if (!options.scriptPath.empty()) {
        activity = "reading the script";
        parsed = parseScriptFile(options.scriptPath);
        if (!parsed.ok()) {
            errors << parsed.error << '\n';
            return exitUsage;
        }
        if (const int status = checkFlightWorld("tarnwick-replay", options.scriptPath, parsed, world, errors)) {
            return status;
        }
    }
    AtomicFile file;
    std::string why;
    if (!file.open(options.worldMapPath, why)) {
        errors << "tarnwick-replay: " << why << '\n';
        return exitOutput;
    }
    std::vector<TrackPoint> track;
    if (!options.scriptPath.empty()) {
        activity = "flying";
        if (const int status = flyTrack(parsed.script, world, track, errors)) return status;
    }
    activity = "drawing the map";
    const WorldMap map = drawWorldMap(world, track);
    if (!writeWorldMap(file, options.worldMapPath, map, why) || !file.commit(AtomicFile::Placement::Replace, why)) {
        errors << "tarnwick-replay: " << why << '\n';
        return exitOutput;
    }
    return 0;
}
#endif

// The tool's run; activity names what it is doing, for the message when
// memory runs out.
int runTool(const std::vector<std::string>& args, std::FILE* out, std::ostream& errors, const char*& activity) {
    activity = "reading the arguments";
    ReplayOptions options;
    {
        FileBuffer usageBuffer(out);
        std::ostream usageOut(&usageBuffer);
        if (const auto status = parseReplayOptions(args, options, usageOut, errors)) return *status;
    }
    if (!options.checkWorldPath.empty()) {
        activity = "checking the world";
        const int status = checkWorld(options.checkWorldPath, out, errors);
        return flushOut(out, errors) ? status : exitOutput;
    }
#if TARNWICK_REPLAY_LINK
    if (!options.linkUrl.empty()) {
        activity = "making the link";
        return printLink(options, out, errors);
    }
#endif
    activity = "reading the world";
    LoadedWorld world;
    if (const int status = loadWorldOption(options.worldPath, world, errors)) return status;
#if TARNWICK_REPLAY_PNG
    if (!options.worldMapPath.empty()) return drawMap(options, world, errors, activity);
#endif
    if (options.printWorld) {
        const std::string text = commentedWorld(world.stream());
        std::fwrite(text.data(), 1, text.size(), out);
        return flushOut(out, errors) ? 0 : exitOutput;
    }
    activity = "reading the script";
    const ParseResult parsed = parseScriptFile(options.scriptPath);
    if (!parsed.ok()) {
        errors << parsed.error << '\n';
        return exitUsage;
    }
    if (const int status = checkFlightWorld("tarnwick-replay", options.scriptPath, parsed, world, errors)) {
        return status;
    }
    activity = "flying";
    if (!options.dumpFrames.empty()) {
        const int64_t frames = parsed.script.frameCount();
        if (options.dumpFrames.back() > frames) {
            errors << "tarnwick-replay: frame " << options.dumpFrames.back() << " is past the script's " << frames
                   << " frames\n";
            return exitUsage;
        }
        if (const int status = prepareDumpFolder(options.outDir, errors)) return status;
    }
    return fly(parsed, world, options, out, errors, activity);
}

}  // namespace

int runReplay(const std::vector<std::string>& args, std::FILE* out, std::ostream& errors) {
    // A script of millions of distinct lines, or a limit on the address
    // space (ulimit -v), can leave too little memory for the flight: that
    // is a failed run with a message, not an abort. What the run held is
    // freed on the way out here, so the message has room.
    const char* activity = "starting";
    try {
        return runTool(args, out, errors, activity);
    } catch (const std::bad_alloc&) {
        errors << "tarnwick-replay: out of memory while " << activity << '\n';
        return exitOutput;
    }
}

}  // namespace tarnwick::replay
