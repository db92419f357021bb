#include "hosts/shared/loaded_world.h"

#include <cstring>

#include "hosts/shared/file_source.h"
#include "hosts/shared/printable_text.h"
#include "world/world_data.h"
#include "world/world_file.h"

namespace tarnwick {

std::span<const int32_t> LoadedWorld::stream() const {
    if (values.empty()) return worldData();
    return values;
}

bool loadWorld(ByteSource& source, std::string_view fileName, LoadedWorld& world, std::string& error) {
    WorldFile file = readWorldFile(source);
    if (!file.ok() && source.errorNumber() != 0) {
        // Where reading stopped is no fault of the text.
        error = printable(fileName) + ": cannot read the file: " + std::strerror(source.errorNumber());
        return false;
    }
    if (!file.ok()) {
        const WorldProblem& problem = file.problem;
        error = printable(fileName) + ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column) + ": " +
                problem.reason;
        if (!problem.found.empty()) error += ", found " + quoted(problem.found);
        return false;
    }
    world.identity = WorldIdentity{worldNameOf(fileName), worldHash(file.values)};
    world.values = std::move(file.values);
    return true;
}

bool loadWorldFile(const std::string& path, LoadedWorld& world, std::string& error, ByteObserver* observer) {
    FileSource source;
    if (!source.open(path)) {
        error = printable(path) + ": cannot read the file: " + std::strerror(source.errorNumber());
        return false;
    }
    source.observe(observer);
    return loadWorld(source, path, world, error);
}

}  // namespace tarnwick
