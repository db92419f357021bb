/*
 * Declares the --world option, loads the file it names, and checks that a recording belongs to the
 * loaded world. loadWorldOption comes first, since checkFlightWorld compares the script's world
 * with the identity it loaded. Both write their messages to the given stream and return an exit
 * code.
 */
#include "hosts/native/world_option.h"

#include <ostream>

#include "hosts/native/command_line.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick {

CLI::Option* addWorldOption(CLI::App& app, std::string& path) {
    return app
        .add_option("--world", path,
                    "fly in the world of FILE, a world file (tarnwick-replay\n"
                    "--print-world writes one to start from), instead of the\n"
                    "built-in world")
        ->type_name("FILE")
        ->check(notAnOption());
}

int loadWorldOption(const std::string& path, LoadedWorld& world, std::ostream& errors) {
    if (path.empty()) return 0;
    std::string error;
    if (!loadWorldFile(path, world, error)) {
        errors << error << '\n';
        return exitUsage;
    }
    for (const std::string& warning : world.warnings) errors << warning << '\n';
    return 0;
}

int checkFlightWorld(const char* program, const std::string& scriptPath, const ParseResult& script,
                     const LoadedWorld& world, std::ostream& errors) {
    // A null pointer stands for a script that names no world; an empty answer means the flight may
    // go on.
    const std::string why = worldMismatch(script.world ? &*script.world : nullptr, world.identity);
    if (why.empty()) return 0;
    errors << program << ": " << printable(scriptPath) << ": " << why;
    // With another world loaded, the hint is left out.
    if (isBuiltIn(world.identity)) errors << "; give that world's file with --world FILE";
    errors << '\n';
    return exitUsage;
}

}  // namespace tarnwick
