#pragma once

#include <string>

namespace tarnwick {

// A hidden name beside path that no other writer picks
// (.NAME.tmp-PID-N): the process and a counter of this process's
// temporary files.
std::string temporaryName(const std::string& path);

// Removes the hidden files that writers of target left when they were
// killed: those of temporaryName whose process has ended.
void clearStaleTemporaries(const std::string& target);

}  // namespace tarnwick
