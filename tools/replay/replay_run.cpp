#include "replay/replay_run.h"

#include <algorithm>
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
#include "hosts/recording/flight_script.h"
#include "hosts/shared/printable_text.h"
#include "replay/flight_gif.h"
#include "replay/flight_link.h"
#include "replay/scripted_backend.h"
#include "version.h"

namespace tarnwick::replay {

namespace {

constexpr const char* description =
    "Flies SCRIPT, a flight script of joystick input, through the whole program (title\n"
    "screen, loading, frame loop) on an in-memory display, with no window. A script\n"
    "line is COUNT AXIS0 AXIS1 BUTTONS: the input held for COUNT frames, the two stick\n"
    "readings 0 to 255 (75 is rest) and one of - A C AC; '#' starts a comment.";

#if TARNWICK_REPLAY_GIF
constexpr const char* footer =
    "Exit status: 0 when the flight ends after the script's last frame, 2 for a bad\n"
    "argument or a malformed script (FILE:LINE: reason), 3 when a dump, the GIF or\n"
    "the standard output cannot be written, or memory runs out.";
#else
constexpr const char* footer =
    "Exit status: 0 when the flight ends after the script's last frame, 2 for a bad\n"
    "argument or a malformed script (FILE:LINE: reason), 3 when a dump or the\n"
    "standard output cannot be written, or memory runs out.";
#endif

bool parseFrameList(const std::string& list, std::vector<int64_t>& frames) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        // Numbers as a script writes them: an optional '+', then digits.
        int64_t frame = 0;
        if (!wholeNumber(std::string_view(list).substr(start, end - start), 1, maxScriptFrames,
                                   frame)) {
            return false;
        }
        frames.push_back(frame);
        start = end + 1;
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return true;
}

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
// --link: the script is read once, checked as a flight would check it, and
// compressed as it is read.
int printLink(const std::string& scriptPath, const std::string& url, std::FILE* out, std::ostream& errors) {
    FlightLink link(url);
    const ParseResult parsed = parseScriptFile(scriptPath, &link);
    if (!parsed.ok()) {
        errors << parsed.error << '\n';
        return exitUsage;
    }
    std::string text;
    std::string why;
    switch (link.finish(text, why)) {
    case FlightLink::Result::Made:
        break;
    case FlightLink::Result::TooLong:
        errors << "tarnwick-replay: " << printable(scriptPath) << ": the flight is too long for a link (over "
               << maxLinkLength << " bytes); share the file instead\n";
        return exitUsage;
    case FlightLink::Result::Failed:
        errors << "tarnwick-replay: cannot compress " << printable(scriptPath) << ": "
               << printable(why) << '\n';
        return exitOutput;
    }
    std::fprintf(out, "%s\n", text.c_str());
    return flushOut(out, errors) ? 0 : exitOutput;
}
#endif

// The tool's run; activity names what it is doing, for the message when
// memory runs out.
int runTool(const std::vector<std::string>& args, std::FILE* out, std::ostream& errors, const char*& activity) {
    activity = "reading the arguments";
    std::string scriptPath;
    ReplayOptions options;
    bool bench = false;
    std::string dumpList;

    CLI::App app(description, "tarnwick-replay");
    useUsageFirstHelp(app, "tarnwick-replay [OPTION]... SCRIPT");
    app.footer(footer);
    app.set_version_flag("--version", std::string("tarnwick-replay ") + programVersion);
    // Checked after parsing, so that an unknown option is named first.
    app.add_option("SCRIPT", scriptPath, "the flight script to fly");
    onceOnly(app.add_flag("--trace", options.trace,
                                    "print a line per frame after its page swap: k posX posY\n"
                                    "posZ heading turnRate speed climbRate bankAngle\n"
                                    "pitchAngle visibleFaceCount"));
    CLI::Option* dump = app.add_option("--dump", dumpList,
                                       "write the listed frames (1,50,200) as\n"
                                       "DIR/frame-NNNNNN.attr (64000 bytes, one attribute\n"
                                       "per pixel) and DIR/frame-NNNNNN.png, synced to the\n"
                                       "disk once after the flight")
                            ->type_name("LIST")
                            ->check([](const std::string& list) {
                                std::vector<int64_t> frames;
                                return parseFrameList(list, frames)
                                           ? std::string()
                                           : std::string("frame numbers (1 or more) separated by commas");
                            });
    CLI::Option* outDir = app.add_option("--out", options.outDir, "where --dump writes")
                              ->type_name("DIR")
                              ->check(notAnOption());
    dump->needs(outDir);
    outDir->needs(dump);
    onceOnly(app.add_flag("--bench", bench, "end with 'N frames in S s: F frames/s' for the\n"
                                                       "frame loop alone"));
#if TARNWICK_REPLAY_GIF
    CLI::Option* gif = app.add_option("--gif", options.gifPath,
                                      "write the flight as a looping animated GIF: frames\n"
                                      "1, 1+K, 1+2K, ... and the last, each on view until\n"
                                      "the next, so K*100/60 hundredths of a second (the\n"
                                      "rounding carried on, so the whole lasts as long as\n"
                                      "the flight), never under 2, which browsers slow\n"
                                      "down (K=1 gives 2). The first picture is the whole\n"
                                      "page, each later one only the rectangle that\n"
                                      "changed, in the palette's 16 colours")
                           ->type_name("FILE")
                           ->check(notAnOption());
    app.add_option("--gif-every", options.gifEvery, "the K of --gif, 1 to 1000 (default 2)")
        ->type_name("K")
        ->transform(decimalNumber())
        ->check(CLI::Range(1, gifEveryMax))
        ->needs(gif);
#endif
#if TARNWICK_REPLAY_LINK
    std::string linkUrl;
    app.add_option("--link", linkUrl,
                   "fly nothing; print URL#flight=1.DATA, a link that opens\n"
                   "the page at URL (http:// or https://, with no '#')\n"
                   "and flies SCRIPT there: DATA is the file's bytes as\n"
                   "they are, compressed by zlib (deflate) and written in\n"
                   "base64url without padding. What follows '#' stays in\n"
                   "the browser and never reaches the server. A link\n"
                   "longer than 32768 bytes is refused")
        ->type_name("URL")
        ->check(CLI::Validator([](const std::string& url) { return linkUrlProblem(url); }, ""));
#endif
    {
        FileBuffer usageBuffer(out);
        std::ostream usageOut(&usageBuffer);
        if (const auto status = parseCommandLine(app, args, usageOut, errors)) return *status;
    }
    if (scriptPath.empty()) {
        errors << "tarnwick-replay: SCRIPT is required\n" << app.help();
        return exitUsage;
    }
    if (!dumpList.empty()) parseFrameList(dumpList, options.dumpFrames);
    const bool haveDump = !options.dumpFrames.empty();

#if TARNWICK_REPLAY_LINK
    if (!linkUrl.empty()) {
        // A link flies nothing, so nothing a flight makes goes with it.
        for (const char* flown : {"--trace", "--dump", "--bench", "--gif"}) {
            const CLI::Option* option = app.get_option_no_throw(flown);
            if (option && option->count() > 0) {
                errors << "tarnwick-replay: --link flies nothing, so it cannot go with " << flown << '\n' << app.help();
                return exitUsage;
            }
        }
        activity = "making the link";
        return printLink(scriptPath, linkUrl, out, errors);
    }
#endif

    activity = "reading the script";
    const ParseResult parsed = parseScriptFile(scriptPath);
    if (!parsed.ok()) {
        errors << parsed.error << '\n';
        return exitUsage;
    }
    activity = "flying";
    const int64_t frames = parsed.script.frameCount();
    if (haveDump && options.dumpFrames.back() > frames) {
        errors << "tarnwick-replay: frame " << options.dumpFrames.back() << " is past the script's " << frames
               << " frames\n";
        return exitUsage;
    }
    if (haveDump) {
        // The folder is made, and tried with a file, before the first frame
        // runs, not found unwritable after a long flight.
        std::error_code error;
        std::filesystem::create_directories(options.outDir, error);
        if (error) {
            errors << "tarnwick-replay: cannot create " << printable(options.outDir) << ": "
                   << error.message() << '\n';
            return exitOutput;
        }
        AtomicFile probe;
        std::string why;
        if (!probe.open(options.outDir + "/frame-probe", why)) {
            errors << "tarnwick-replay: " << why << '\n';
            return exitOutput;
        }
    }

    ScriptedBackend scripted(parsed.script, options, out);
    {
        std::string why;
        if (!scripted.startGif(why)) {
            errors << "tarnwick-replay: " << why << '\n';
            return exitOutput;
        }
    }
    auto program = std::make_unique<Program>(scripted.backend());
    scripted.attach(*program);

    std::chrono::steady_clock::time_point flightStart;
    int status = 0;
    try {
        status = runTarnwick(*program, errors,
                                       [&] { flightStart = std::chrono::steady_clock::now(); });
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
    if (status == 0 && bench) {
        const double seconds = std::chrono::duration<double>(flightEnd - flightStart).count();
        const int64_t shown = scripted.framesShown();
        std::fprintf(out, "%" PRId64 " frames in %.3f s: %.1f frames/s\n", shown, seconds,
                     seconds > 0 ? static_cast<double>(shown) / seconds : 0.0);
    }
    // A trace or a figure that did not reach its reader is a failed run.
    if (!flushOut(out, errors)) return exitOutput;
    // The GIF goes in place only after a whole, successful run.
    if (status == 0) {
        activity = "writing the GIF";
        std::string why;
        if (!scripted.finishGif(why)) {
            errors << "tarnwick-replay: " << why << '\n';
            return exitOutput;
        }
    }
    return status;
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
