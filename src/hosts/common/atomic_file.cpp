#include "hosts/common/atomic_file.h"

#include "hosts/common/printable_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tarnwick {

namespace {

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

// A hidden name beside the target that no other writer picks: the process
// and a counter of this process's temporary files.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(path);
    return (folder == "/" ? "" : folder) + "/." + nameOf(path) + ".tmp-" + std::to_string(getpid()) + "-" +
           std::to_string(counter++);
}

// Gives the unnamed file behind fd the name target; fails with EEXIST if
// the name is taken.
bool nameUnnamed(int fd, const std::string& target) {
#ifdef AT_EMPTY_PATH
    if (linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
#endif
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

bool AtomicFile::fail(std::string& error, const char* what, int code) {
    error = std::string("cannot ") + what + " " + printable(path_) + ": " + std::strerror(code);
    return false;
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    path_ = path;
    writeFailed_ = false;
    // A folder in the way would only be found at the rename, after all the
    // work of writing the file.
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) return fail(error, "write", EISDIR);
    int fd = -1;
    tempPath_.clear();
    direct_ = exists && !S_ISREG(target.st_mode);
    if (direct_) {
        // A device or a pipe (/dev/null, /dev/stdout, a FIFO) takes the
        // bytes as they come: there is no torn file to guard against, and
        // renaming a file over it would replace the device itself.
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return fail(error, "write", errno);
    }
#ifdef O_TMPFILE
    if (!direct_) fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0 && !direct_) {
        // No unnamed files here (an older kernel, another file system): a
        // hidden temporary name instead.
        tempPath_ = temporaryName(path);
        fd = ::open(tempPath_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int code = errno;
            tempPath_.clear();
            return fail(error, "write", code);
        }
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int code = errno;
        ::close(fd);
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return fail(error, "write", code);
    }
    return true;
}

bool AtomicFile::write(const void* data, size_t size) {
    if (!file_ || writeFailed_) return false;
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
        writeFailed_ = true;
        writeErrno_ = errno;
    }
    return !writeFailed_;
}

bool AtomicFile::commit(Placement placement, std::string& error, bool* taken) {
    if (taken) *taken = false;
    if (!file_) return fail(error, "write", EBADF);
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        if (!writeFailed_) writeErrno_ = errno;
        writeFailed_ = true;
    }
    if (writeFailed_) {
        const int code = writeErrno_ ? writeErrno_ : EIO;
        discard();
        return fail(error, "write", code);
    }
    const int fd = fileno(file_);
    bool placed = false;
    if (direct_) {
        // The bytes are already where they go; a name that must be new is
        // taken by the device.
        placed = placement == Placement::Replace;
        errno = EEXIST;
    } else if (tempPath_.empty()) {
        if (placement == Placement::NoReplace) {
            placed = nameUnnamed(fd, path_);
        } else {
            // Named beside the target first, then renamed over it in one step.
            const std::string temp = temporaryName(path_);
            placed = nameUnnamed(fd, temp);
            if (placed && std::rename(temp.c_str(), path_.c_str()) != 0) {
                const int code = errno;
                ::unlink(temp.c_str());
                errno = code;
                placed = false;
            }
        }
    } else if (placement == Placement::NoReplace) {
        placed = ::link(tempPath_.c_str(), path_.c_str()) == 0;
    } else {
        placed = std::rename(tempPath_.c_str(), path_.c_str()) == 0;
        if (placed) tempPath_.clear();
    }
    const int code = errno;
    if (taken && !placed && code == EEXIST) *taken = true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    if (!placed) return fail(error, "write", code);
    if (!closed) return fail(error, "write", errno);
    return true;
}

void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace tarnwick
