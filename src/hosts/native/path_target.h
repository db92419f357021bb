#pragma once

#include <string>

namespace tarnwick {

// What a name leads to when a file is to be written whole under it.
struct PathTarget {
    std::string file;      // the file replaced: the name itself, or where its links lead
    bool existed = false;  // a regular file is there to be replaced
    bool direct = false;   // a pipe, a terminal or a device, written in place
};

// Works out what path leads to. Anything written in place leaves its open
// descriptor in fd. Returns 0, or the reason (an errno) it cannot be
// written: a folder, a link to one, or a closed descriptor under
// /proc/self/fd.
int findTarget(const std::string& path, PathTarget& target, int& fd);

// The folder a path names its file in ("." for a bare name), and the name.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// The path through which linkat reaches the unnamed file behind fd when
// AT_EMPTY_PATH is refused (it needs a privilege most users lack).
std::string descriptorPath(int fd);

}  // namespace tarnwick
