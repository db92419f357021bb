/*
 * Turns the bytes of a world file into a world ready to fly, or into the text that says why not.
 * Reading and record checks pool their problems in one list, which is sorted and settled before
 * anything is worded. A world's values and identity are replaced only once no refusal is left.
 */
#include "hosts/shared/loaded_world.h"

#include <algorithm>
#include <cstring>

#include "hosts/shared/file_source.h"
#include "hosts/shared/printable_text.h"
#include "hosts/shared/world_checks.h"
#include "world/world_data.h"

namespace tarnwick {

namespace {

// file must already be printable, as it goes in unescaped; only the found text is quoted here.
std::string told(const std::string& file, const WorldProblem& problem) {
    std::string text = file + ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column) + ": ";
    if (!problem.refuses()) text += "warning: ";
    text += problem.reason;
    if (!problem.found.empty()) text += ", found " + quoted(problem.found);
    return text;
}

// The refusals, or the warnings, as they are shown: at most
// shownWorldMessages, then a line with the count of the rest.
std::vector<std::string> shown(const std::vector<WorldMessage>& messages, bool refusals, const std::string& file) {
    std::vector<std::string> lines;
    size_t more = 0;
    for (const WorldMessage& message : messages) {
        if (message.refusal != refusals) continue;
        if (lines.size() < shownWorldMessages) {
            lines.push_back(message.text);
        } else {
            ++more;
        }
    }
    // With 23 refusals, 20 are listed and this line counts the other 3.
    if (more > 0) {
        lines.push_back(file + ": " + std::to_string(more) + " more " + (refusals ? "refusals" : "warnings") +
                        " (tarnwick-replay --check-world " + file + " lists them all)");
    }
    return lines;
}

}  // namespace

std::span<const int32_t> LoadedWorld::stream() const {
    // Empty values select the built-in stream; otherwise the span views this object's own vector
    // and lasts only while that is unchanged.
    if (values.empty()) return worldData();
    return values;
}

WorldFile readCheckedWorld(ByteSource& source) {
    WorldFile file = readWorldFile(source);
    checkWorldRecords(file.records, file.problems);
    std::stable_sort(file.problems.begin(), file.problems.end(), placedBefore);
    // A line that holds more or fewer numbers than its record is the likely
    // cause of a refusal after it.
    bool refusedAfter = false;
    for (auto problem = file.problems.rbegin(); problem != file.problems.rend(); ++problem) {
        if (problem->slip && refusedAfter) problem->kind = WorldProblem::Kind::Refusal;
        refusedAfter = refusedAfter || problem->refuses();
    }
    if (!file.ok()) file.values.clear();
    return file;
}

bool loadWorld(ByteSource& source, std::string_view fileName, LoadedWorld& world, std::string& error) {
    WorldFile file = readCheckedWorld(source);
    const std::string name = printable(fileName);
    world.messages.clear();
    // Tested before any message is worded, so a failed read leaves messages empty.
    if (!file.ok() && source.errorNumber() != 0) {
        // Where reading stopped is no fault of the text.
        error = name + ": cannot read the file: " + std::strerror(source.errorNumber());
        return false;
    }
    for (const WorldProblem& problem : file.problems)
        world.messages.push_back({problem.refuses(), told(name, problem)});
    if (!file.ok()) {
        error.clear();
        for (const std::string& line : shown(world.messages, true, name)) error += (error.empty() ? "" : "\n") + line;
        return false;
    }
    // The hash must be taken before the values are moved out.
    world.identity = WorldIdentity{worldNameOf(fileName), worldHash(file.values)};
    world.values = std::move(file.values);
    world.warnings = shown(world.messages, false, name);
    return true;
}

bool loadWorldFile(const std::string& path, LoadedWorld& world, std::string& error, ByteObserver* observer) {
    FileSource source;
    // A failed open leaves world untouched, earlier messages included.
    if (!source.open(path)) {
        error = printable(path) + ": cannot read the file: " + std::strerror(source.errorNumber());
        return false;
    }
    source.observe(observer);
    return loadWorld(source, path, world, error);
}

}  // namespace tarnwick
