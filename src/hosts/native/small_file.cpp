/*
 * Reads a small regular file whole into a string and sorts failures into missing and refused. The
 * type check and the reading share one descriptor, so the file checked is the file read. After the
 * open, every outcome runs through ok to a single close.
 */
#include "hosts/native/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwick {

SmallFileRead readSmallFile(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    // O_NOCTTY keeps a terminal opened by this name from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) return SmallFileRead::Missing;
        problem = std::string("cannot be read (") + std::strerror(code) + ")";
        return SmallFileRead::Refused;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        ok = false;
    }
    char buffer[8192];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal cut the read short before any data came; it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            ok = false;
        } else if (got == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(got) > maxSmallFileBytes) {
            // Exactly 1048576 bytes still pass; one more is refused.
            problem = "is larger than 1 MiB";
            ok = false;
        } else {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    // A failure midway leaves no partial text behind.
    if (!ok) text.clear();
    return ok ? SmallFileRead::Read : SmallFileRead::Refused;
}

}  // namespace tarnwick
