/*
 * Turns the tool's arguments into a ReplayOptions, or into a status to exit with at once. Small
 * helpers bind each option to a field of the caller's options, and parseReplayOptions registers
 * them, runs the parse and only then looks at which options were given together. A conflict is
 * found by refuseAlongside, which each mode calls with its own list of options it cannot go with.
 * The modes are tried in a fixed order, and the checks and lists rely on it: an option missing
 * from one list may already have been dealt with by an earlier mode.
 */
#include "replay/replay_options.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>

#include "hosts/native/command_line.h"
#include "hosts/native/world_option.h"
#include "hosts/recording/flight_script.h"
#include "replay/flight_gif.h"
#include "replay/flight_link.h"
#include "replay/flight_video.h"
#include "replay/world_map.h"

namespace tarnwick::replay {

namespace {

constexpr const char* description =
    "Flies SCRIPT, a flight script of joystick input, through the whole program (title\n"
    "screen, loading, frame loop) on an in-memory display, with no window. A script\n"
    "line is COUNT AXIS0 AXIS1 BUTTONS: the input held for COUNT frames, the two stick\n"
    "readings 0 to 255 (75 is rest) and one of - A C AC; '#' starts a comment.\n"
    "A recording flown in a world of its own names that world, and plays only there.";

#if TARNWICK_REPLAY_GIF
// Scripts that call the tool act on these numbers, so a new way to fail in runTool has to return a
// status this text already describes, or the text must change with it.
constexpr const char* footer =
    "Exit status: 0 when the flight ends after the script's last frame (or the world\n"
    "--check-world checks would fly), 2 for a bad argument, a malformed script\n"
    "(FILE:LINE: reason) or world (FILE:LINE:COLUMN: reason), or a recording flown in\n"
    "another world, 3 when a dump, the GIF, the video, the map or the standard output\n"
    "cannot be written, or memory runs out.";
#else
constexpr const char* footer =
    "Exit status: 0 when the flight ends after the script's last frame (or the world\n"
    "--check-world checks would fly), 2 for a bad argument, a malformed script\n"
    "(FILE:LINE: reason) or world (FILE:LINE:COLUMN: reason), or a recording flown in\n"
    "another world, 3 when a dump or the standard output cannot be written, or memory\n"
    "runs out.";
#endif

// Appends to frames, then sorts and removes repeats, so "200,1,50,1" gives 1, 50, 200. On false,
// frames keeps the numbers read before the bad piece, so the caller must not use it.
bool parseFrameList(const std::string& list, std::vector<int64_t>& frames) {
    size_t start = 0;
    // The test is <= and not <, so that a comma at the end still leaves one last, empty piece to
    // judge: after "1," start is 2, equal to the size, and substr(2, 0) goes to wholeNumber
    // instead of being dropped unnoticed.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        // Numbers as a script writes them: an optional '+', then digits.
        int64_t frame = 0;
        if (!wholeNumber(std::string_view(list).substr(start, end - start), 1, maxScriptFrames, frame)) {
            return false;
        }
        frames.push_back(frame);
        // After the last piece end is the list's size, so start becomes size + 1 and the loop
        // ends.
        start = end + 1;
    }
    // std::unique drops only neighbours that are equal, so the sort must come first. The order
    // matters outside too: runTool compares just dumpFrames.back() with the script's length, which
    // is enough only while the last number is the largest.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return true;
}

// --trace, --dump with --out, and --bench: what a flight shows as it goes.
void addFlightOptions(CLI::App& app, ReplayOptions& options, std::string& dumpList) {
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
                                // A scratch list: the check only decides whether the text is
                                // acceptable, and parseReplayOptions parses the same text again to
                                // fill options.dumpFrames. An empty string returned here means the
                                // value is accepted.
                                std::vector<int64_t> frames;
                                return parseFrameList(list, frames)
                                           ? std::string()
                                           : std::string("frame numbers (1 or more) separated by commas");
                            });
    CLI::Option* outDir =
        app.add_option("--out", options.outDir, "where --dump writes")->type_name("DIR")->check(notAnOption());
    // The two need each other, so either one alone is refused during the parse. That is why
    // runTool can hand outDir to prepareDumpFolder whenever there are frames to dump, without
    // testing it.
    dump->needs(outDir);
    outDir->needs(dump);
    // The time covers the call of runTarnwick from its start callback to its return, so syncing
    // the dumps and finishing the GIF or video are not counted.
    onceOnly(app.add_flag("--bench", options.bench,
                          "end with 'N frames in S s: F frames/s' for the\n"
                          "frame loop alone"));
}

#if TARNWICK_REPLAY_GIF
void addGifOptions(CLI::App& app, ReplayOptions& options) {
    // By the formula in this help, K=3 shows each picture for exactly 5 hundredths, while the
    // default K=2 comes to 3.33, which is why the rounding has to be carried on from picture to
    // picture.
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
    // A transform runs ahead of the checks, so Range judges the text that decimalNumber hands on.
    // Without --gif the option is refused, so lists of conflicts need to name only --gif.
    app.add_option("--gif-every", options.gifEvery, "the K of --gif, 1 to 1000 (default 2)")
        ->type_name("K")
        ->transform(decimalNumber())
        ->check(CLI::Range(1, gifEveryMax))
        ->needs(gif);
}
#endif

#if TARNWICK_REPLAY_VIDEO
void addVideoOptions(CLI::App& app, ReplayOptions& options) {
    // "-" is accepted before notAnOption is asked, because here it stands for the standard output;
    // any other path is left to notAnOption.
    CLI::Option* video =
        app.add_option("--video", options.videoPath,
                       "write the flight as a WebM video ('-': the standard\n"
                       "output): every frame, at the rate a recording names\n"
                       "(else 60 frames/s), in lossless VP9 (profile 1,\n"
                       "4:4:4, red, green and blue stored as they are), so\n"
                       "every pixel decodes to the page's colour exactly")
            ->type_name("FILE")
            ->check(CLI::Validator(
                [](const std::string& path) { return path == "-" ? std::string() : notAnOption()(path); }, ""));
    // The largest scale comes from flight_video.h, but the help spells out 16, so change both
    // together. A page is 320x200: scale 4 gives 1280x800, scale 16 gives 5120x3200.
    app.add_option("--video-scale", options.videoScale,
                   "each page pixel a KxK square in the video, 1 to 16\n"
                   "(default 4: 1280x800)")
        ->type_name("K")
        ->transform(decimalNumber())
        ->check(CLI::Range(1, videoScaleMax))
        ->needs(video);
}
#endif

// An option that flies nothing, or flies only for what it makes itself,
// refuses the options of a flight: "tarnwick-replay: WHY, so it cannot go
// with OTHER", then where the help is.
std::optional<int> refuseAlongside(const CLI::App& app, std::initializer_list<const char*> others, const char* why,
                                   std::ostream& errors) {
    for (const char* other : others) {
        // The lookup gives null for an option this build did not register, so a list may name
        // --gif, --video or --link without an #if around it.
        const CLI::Option* option = app.get_option_no_throw(other);
        // count() tells whether the option was given, whatever its value. The first match in the
        // order of the list is the one reported, not the first on the command line.
        if (option && option->count() > 0) {
            return refuseArguments(app, std::string(why) + ", so it cannot go with " + other, errors);
        }
    }
    return std::nullopt;
}

#if TARNWICK_REPLAY_VIDEO
// A video on the standard output leaves it no room for anything else.
std::optional<int> checkVideoOnStandardOutput(const CLI::App& app, std::ostream& errors) {
    // Only these two print to the same stream as the video; --dump and --gif write files of their
    // own and may go with it.
    return refuseAlongside(app, {"--trace", "--bench"}, "--video - writes the standard output", errors);
}
#endif

// --print-world flies nothing, so nothing a flight makes or needs goes with it.
std::optional<int> checkPrintWorldAlone(const CLI::App& app, std::ostream& errors) {
    // --world is left out on purpose, since it picks the world to print. --world-map is not here
    // because its own check runs earlier and refuses --print-world.
    return refuseAlongside(app, {"SCRIPT", "--trace", "--dump", "--bench", "--gif", "--video", "--link"},
                           "--print-world flies nothing", errors);
}

void addCheckWorldOption(CLI::App& app, ReplayOptions& options) {
    app.add_option("--check-world", options.checkWorldPath,
                   "fly nothing; list every refusal and warning of FILE,\n"
                   "a world file, one a line in the order of the file\n"
                   "(FILE:LINE:COLUMN: reason, or FILE:LINE:COLUMN:\n"
                   "warning: reason), then a line that counts them; exit\n"
                   "0 when the world would fly, 2 when it is refused")
        ->type_name("FILE")
        ->check(notAnOption());
}

// --check-world reads its own file and flies nothing, so nothing else goes
// with it.
std::optional<int> checkCheckWorldAlone(const CLI::App& app, std::ostream& errors) {
    // --world is refused because runTool returns from this mode before it reads worldPath, so a
    // world given that way would be ignored without a word.
    return refuseAlongside(
        app, {"SCRIPT", "--trace", "--dump", "--bench", "--gif", "--link", "--world", "--print-world", "--world-map"},
        "--check-world checks its own FILE and flies nothing", errors);
}

#if TARNWICK_REPLAY_PNG
void addWorldMapOption(CLI::App& app, ReplayOptions& options) {
    app.add_option("--world-map", options.worldMapPath,
                   "draw the world (the built-in one, or --world's) from\n"
                   "above as a PNG, x to the right and z up: each face's\n"
                   "outline in its colour, the start as a ring with a\n"
                   "line along its heading, the 16-bit seam where\n"
                   "positions wrap (x or z = +-32768) and a grid. With\n"
                   "SCRIPT, the flight is flown unseen and its track\n"
                   "drawn over the world. Nothing else is flown or made")
        ->type_name("FILE")
        ->check(notAnOption());
}

// The map flies only for its track, so nothing else a flight makes goes
// with it.
std::optional<int> checkWorldMapAlone(const CLI::App& app, std::ostream& errors) {
    // SCRIPT and --world stay allowed: the first gives the track to draw, the second the world
    // under it.
    return refuseAlongside(app, {"--trace", "--dump", "--bench", "--gif", "--video", "--link", "--print-world"},
                           "--world-map makes nothing but the map", errors);
}
#endif

#if TARNWICK_REPLAY_LINK
void addLinkOption(CLI::App& app, ReplayOptions& options) {
    app.add_option("--link", options.linkUrl,
                   "fly nothing; print URL#flight=1.DATA, a link that opens\n"
                   "the page at URL (http:// or https://, with no '#')\n"
                   "and flies SCRIPT there: DATA is the file's bytes as\n"
                   "they are, compressed by zlib (deflate) and written in\n"
                   "base64url without padding. What follows '#' stays in\n"
                   "the browser and never reaches the server. With\n"
                   "--world (one other than the built-in world), the link\n"
                   "carries it too: URL#flight=1.DATA&world=1.WDATA, WDATA\n"
                   "the world file's bytes made the same way, and DATA\n"
                   "names it: a script that names no world gets the\n"
                   "world's line first, so that the link cut short of its\n"
                   "world is refused. A link longer than 32768 bytes is\n"
                   "refused")
        ->type_name("URL")
        ->check(CLI::Validator([](const std::string& url) { return linkUrlProblem(url); }, ""));
}

// A link flies nothing, so nothing a flight makes goes with it.
std::optional<int> checkLinkAlone(const CLI::App& app, std::ostream& errors) {
    // --print-world and --world-map are missing because their checks have already run and refuse
    // --link themselves. --world is allowed, as the link can carry it.
    return refuseAlongside(app, {"--trace", "--dump", "--bench", "--gif", "--video"}, "--link flies nothing", errors);
}
#endif

}  // namespace

std::optional<int> parseReplayOptions(const std::vector<std::string>& args, ReplayOptions& options, std::ostream& out,
                                      std::ostream& errors) {
    CLI::App app(description, "tarnwick-replay");
    describeProgram(app,
                    "tarnwick-replay [OPTION]... SCRIPT\n"
                    "  or:  tarnwick-replay [--world FILE] --print-world\n"
                    "  or:  tarnwick-replay [--world FILE] --world-map FILE.png [SCRIPT]\n"
                    "  or:  tarnwick-replay --check-world FILE",
                    footer);
    // Checked after parsing, so that an unknown option is named first.
    app.add_option("SCRIPT", options.scriptPath, "the flight script to fly");
    // Bound by reference to --dump, so it must live until the parse is over.
    std::string dumpList;
    addFlightOptions(app, options, dumpList);
#if TARNWICK_REPLAY_GIF
    addGifOptions(app, options);
#endif
#if TARNWICK_REPLAY_VIDEO
    addVideoOptions(app, options);
#endif
#if TARNWICK_REPLAY_LINK
    addLinkOption(app, options);
#endif
    // The path goes with a flight, --print-world, --world-map and --link alike; an empty one means
    // the built-in world.
    addWorldOption(app, options.worldPath);
    onceOnly(app.add_flag("--print-world", options.printWorld,
                          "fly nothing; write the world (the built-in one, or\n"
                          "--world's) as a world file with a comment on each\n"
                          "section and record, for a world of your own to\n"
                          "start from"));
#if TARNWICK_REPLAY_PNG
    addWorldMapOption(app, options);
#endif
    addCheckWorldOption(app, options);
    // From here on the fields hold what was asked for; before this call they hold only their
    // defaults.
    if (const auto status = parseCommandLine(app, args, out, errors)) return status;
    // Each mode returns its check's result directly, an empty one meaning go on. As the modes
    // refuse one another, at most one is set by the time runTool looks, so runTool may test them
    // in another order.
    if (!options.checkWorldPath.empty()) return checkCheckWorldAlone(app, errors);
#if TARNWICK_REPLAY_PNG
    if (!options.worldMapPath.empty()) return checkWorldMapAlone(app, errors);
#endif
    if (options.printWorld) return checkPrintWorldAlone(app, errors);
    // This comes after the modes that can do without a script, and before --link, which needs one
    // as a flight does.
    if (options.scriptPath.empty()) {
        return refuseArguments(app, "SCRIPT is required", errors);
    }
    // The result can be ignored: the check on --dump has already accepted this same text.
    if (!dumpList.empty()) parseFrameList(dumpList, options.dumpFrames);
#if TARNWICK_REPLAY_LINK
    if (!options.linkUrl.empty()) return checkLinkAlone(app, errors);
#endif
#if TARNWICK_REPLAY_VIDEO
    // Reached only for a real flight, since --link has returned above.
    if (options.videoPath == "-") return checkVideoOnStandardOutput(app, errors);
#endif
    return std::nullopt;
}

}  // namespace tarnwick::replay
