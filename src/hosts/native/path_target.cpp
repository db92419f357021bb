#include "hosts/native/path_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace tarnwick {

namespace {

// Where a chain of links ends: the first name that is not a link, which
// may not exist. Relative links are read from their own folder.
bool followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        std::string text(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return false;
        text.resize(static_cast<size_t>(length));
        if (text.empty() || text.front() != '/') text.insert(0, folderOf(path) + "/");
        path = std::move(text);
    }
    errno = ELOOP;
    return false;
}

// Whether folder is the system's view of open descriptors (/proc/self/fd),
// where a missing name is a descriptor that is closed, and nothing can be
// made.
bool isProcessFolder(const std::string& folder) {
#ifdef __linux__
    constexpr long procMagic = 0x9fa0;
    struct statfs status {};
    return ::statfs(folder.c_str(), &status) == 0 && static_cast<long>(status.f_type) == procMagic;
#else
    (void)folder;
    return false;
#endif
}

// A link or a special file, open in fd: what it is shows once it is open.
int findOpenedTarget(const std::string& path, PathTarget& target, int& fd) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // A pipe, a terminal or a device takes the bytes as they come:
        // there is no torn file to guard against, and renaming a file over
        // it would replace the device itself.
        target.direct = true;
        return 0;
    }
    // A regular file behind a link is replaced under its own name, which
    // the link goes on naming.
    char* real = ::realpath(path.c_str(), nullptr);
    struct stat found {};
    const bool same =
        real && ::stat(real, &found) == 0 && found.st_dev == opened.st_dev && found.st_ino == opened.st_ino;
    int code = 0;
    if (same) {
        target.file = real;
        target.existed = true;
        ::close(fd);
        fd = -1;
    } else if (ftruncate(fd, 0) == 0) {
        // A file no name reaches any more (removed while open, as a
        // redirected output may be) can only be written in place.
        target.direct = true;
    } else {
        code = errno;
        ::close(fd);
        fd = -1;
    }
    std::free(real);
    return code;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int findTarget(const std::string& path, PathTarget& target, int& fd) {
    target = PathTarget{path};
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) return errno;
        // A name under /proc/self/fd that is not there is a closed
        // descriptor, not a file to make.
        return isProcessFolder(folderOf(path)) ? EBADF : 0;
    }
    // A folder in the way would only be found at the rename, after all the
    // work of writing the file.
    if (S_ISDIR(named.st_mode)) return EISDIR;
    target.existed = S_ISREG(named.st_mode);
    if (target.existed) return 0;

    // Opened as it is (no O_CREAT, no O_TRUNC) so that a regular file
    // behind a link keeps its bytes until the rename; /proc/self/fd/N links
    // show their pipe or terminal only this way. Without a wait: a pipe
    // that no one reads would hold the open until someone did, which may
    // be never.
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        // Written as ordinary writes are: a full pipe waits for its reader.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            const int code = errno;
            ::close(fd);
            fd = -1;
            return code;
        }
        return findOpenedTarget(path, target, fd);
    }
    const int code = errno;
    struct stat led {};
    if (code == ENXIO && ::stat(path.c_str(), &led) == 0 && S_ISFIFO(led.st_mode)) {
        target.unread = true;
        return code;
    }
    if (code != ENOENT || !S_ISLNK(named.st_mode)) return code;
    // A dangling link: the file is made where it points.
    if (!followLinks(target.file)) return errno;
    return isProcessFolder(folderOf(target.file)) ? EBADF : 0;
}

bool isStandardOutput(const std::string& path) {
    struct stat named {};
    struct stat output {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}

}  // namespace tarnwick
