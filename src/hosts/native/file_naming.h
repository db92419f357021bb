#pragma once

#include <string>

namespace tarnwick {

// Gives the unnamed file behind fd (reached also through fdPath, its
// descriptorPath) the name target; fails with EEXIST if the name is taken.
// Only system calls, so that a child process can run it.
bool nameUnnamed(int fd, const char* fdPath, const char* target);

// Waits until the names in folder are on the disk. False, with errno,
// when they cannot be.
bool syncFolder(const std::string& folder);

}  // namespace tarnwick
