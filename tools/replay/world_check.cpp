/*
 * Loads a world file, prints the messages the loader gathered and closes with a line that counts
 * them. The exit status follows the loader's verdict, not the counts, so a world with warnings
 * alone can still return 0.
 */
#include "replay/world_check.h"

#include <algorithm>
#include <ostream>

#include "hosts/native/command_line.h"
#include "hosts/shared/loaded_world.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::replay {

namespace {

// Only a count of exactly 1 takes the singular: "1 warning", but "0 warnings".
std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

int checkWorld(const std::string& path, std::FILE* out, std::ostream& errors) {
    LoadedWorld world;
    std::string error;
    const bool flies = loadWorldFile(path, world, error);
    // Nothing was read: the file itself is the problem.
    if (!flies && world.messages.empty()) {
        errors << error << '\n';
        return exitUsage;
    }
    // A message that is not a refusal counts as a warning, so 5 messages with 2 refusals leave 3
    // warnings.
    const auto refusals = static_cast<size_t>(
        std::count_if(world.messages.begin(), world.messages.end(), [](const WorldMessage& m) { return m.refusal; }));
    for (const WorldMessage& message : world.messages) std::fprintf(out, "%s\n", message.text.c_str());
    std::fprintf(out, "%s: %s, %s: %s\n", printable(path).c_str(), counted(refusals, "refusal", "refusals").c_str(),
                 counted(world.messages.size() - refusals, "warning", "warnings").c_str(),
                 flies ? "it flies" : "refused");
    return flies ? 0 : exitUsage;
}

}  // namespace tarnwick::replay
