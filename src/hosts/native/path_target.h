#pragma once

#include <string>

namespace tarnwick {

// What a name leads to when a file is to be written whole under it.
struct PathTarget {
    std::string file;      // the file replaced: the name itself, or where its links lead
    bool existed = false;  // a regular file is there to be replaced
    bool direct = false;   // a pipe, a terminal or a device, written in place
    bool unread = false;   // a pipe that no one has open to read, refused
};

// Works out what path leads to. Anything written in place leaves its open
// descriptor in fd. Returns 0, or the reason (an errno) it cannot be
// written: a folder, a link to one, a closed descriptor under
// /proc/self/fd, or a pipe that no one reads (ENXIO, with unread set),
// which would otherwise hold the writer until someone did.
int findTarget(const std::string& path, PathTarget& target, int& fd);

// Whether path leads to the file, pipe or terminal that the standard
// output is, so that what is written there is not told there too.
bool isStandardOutput(const std::string& path);

// The folder a path names its file in ("." for a bare name), and the name.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// The path through which linkat reaches the unnamed file behind fd when
// AT_EMPTY_PATH is refused (it needs a privilege most users lack).
std::string descriptorPath(int fd);

}  // namespace tarnwick
