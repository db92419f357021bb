#include "hosts/native/file_naming.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick {

bool nameUnnamed(int fd, const char* fdPath, const char* target) {
#ifdef AT_EMPTY_PATH
    if (linkat(fd, "", AT_FDCWD, target, AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
#endif
    return linkat(AT_FDCWD, fdPath, AT_FDCWD, target, AT_SYMLINK_FOLLOW) == 0;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL: a file system with no sync for folders, where nothing more
    // can be done.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

}  // namespace tarnwick
