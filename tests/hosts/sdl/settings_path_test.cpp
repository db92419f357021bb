/*
 * Checks which path defaultSettingsPath picks for a given environment, handed in as a lookup
 * function so that the test need not change the process's own variables.
 */
#include "hosts/sdl/settings_path.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarnwick::sdl {
namespace {

// A relative or empty value counts as not set, for HOME as well: "cfg" with "home" gives an empty
// path, as when both are unset. A slash at the end is not doubled, so "/cfg/" and "/cfg" lead to
// the same file.
TEST(SettingsPath, TheXdgConfigFolderWhenItIsAbsoluteElseTheHomeFolders) {
    struct Case {
        const char* config;  // XDG_CONFIG_HOME, null when not set
        const char* home;
        std::string path;
    };
    // clang-format off
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/tarnwick/tarnwick.toml"},
        {"/cfg/", "/home/p", "/cfg/tarnwick/tarnwick.toml"},
        {nullptr, "/home/p", "/home/p/.config/tarnwick/tarnwick.toml"},
        {"", "/home/p", "/home/p/.config/tarnwick/tarnwick.toml"},
        {"cfg", "/home/p", "/home/p/.config/tarnwick/tarnwick.toml"},
        {nullptr, "/", "/.config/tarnwick/tarnwick.toml"},
        {"/cfg", nullptr, "/cfg/tarnwick/tarnwick.toml"},
        {nullptr, nullptr, ""},
        {"cfg", "home", ""},
        {"", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        const auto environment = [&](const char* name) -> const char* {
            if (std::strcmp(name, "XDG_CONFIG_HOME") == 0) return c.config;
            if (std::strcmp(name, "HOME") == 0) return c.home;
            return nullptr;
        };
        EXPECT_EQ(defaultSettingsPath(environment), c.path);
    }
}

}  // namespace
}  // namespace tarnwick::sdl
