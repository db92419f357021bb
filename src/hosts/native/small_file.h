#pragma once

#include <cstddef>
#include <string>

namespace tarnwick {

// The small text files the programs read of the player's (the settings
// file, the desktop's user-dirs.dirs) are a few dozen lines. Anything as
// large as this under such a name (a link to /dev/zero, say) is not one,
// and reading it might never end.
constexpr size_t maxSmallFileBytes = 1024 * 1024;

enum class SmallFileRead {
    Read,     // text holds the whole file
    Missing,  // no file of that name (or a folder on the way is missing)
    Refused,  // problem says why, to follow the file's name
};

// Reads the file at path whole. Only a regular file is read: it is opened
// without waiting for a writer and looked at through the descriptor, so a
// FIFO or a terminal never holds the program up, and one that is its own
// standard output is refused. problem: "cannot be read (REASON)", "is a
// folder, not a file", "is not a regular file", "is larger than 1 MiB".
SmallFileRead readSmallFile(const std::string& path, std::string& text, std::string& problem);

}  // namespace tarnwick
