#include "hosts/native/atomic_file.h"

#include "hosts/native/file_naming.h"
#include "hosts/native/path_target.h"
#include "hosts/native/stale_temporaries.h"
#include "hosts/shared/printable_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwick {

bool AtomicFile::fail(std::string& error, const char* what, int code) {
    error = std::string("cannot ") + what + " " + printable(path_) + ": " + std::strerror(code);
    return false;
}

bool AtomicFile::open(const std::string& path, std::string& error, Sync sync, mode_t newMode) {
    discard();
    path_ = path;
    sync_ = sync;
    newMode_ = newMode;
    writeFailed_ = false;
    writeErrno_ = 0;
    direct_ = false;
    targetExisted_ = false;
    tempPath_.clear();
    int fd = -1;
    PathTarget target;
    if (const int code = findTarget(path_, target, fd)) {
        if (!target.unread) return fail(error, "write", code);
        error = "cannot write " + printable(path_) + ": it is a pipe that no one reads";
        return false;
    }
    target_ = target.file;
    targetExisted_ = target.existed;
    direct_ = target.direct;
    if (!direct_) {
        clearStaleTemporaries(target_);
#ifdef O_TMPFILE
        fd = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newMode_);
#endif
    }
    if (fd < 0) {
        // No unnamed files here (an older kernel, another file system): a
        // hidden temporary name instead, which a killed writer leaves for
        // the next write to clear.
        tempPath_ = temporaryName(target_);
        fd = ::open(tempPath_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, newMode_);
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
        discard();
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

// Everything written reaches the file, and with Sync::OnCommit the disk,
// before any name changes: a power loss after the rename cannot leave the
// target empty. False (the file dropped) when any of it failed.
bool AtomicFile::writeOut(std::string& error) {
    if (!file_) return fail(error, "write", EBADF);
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        if (!writeFailed_) writeErrno_ = errno;
        writeFailed_ = true;
    }
    if (!writeFailed_ && !direct_ && sync_ == Sync::OnCommit && fsync(fileno(file_)) != 0 && errno != EINVAL) {
        writeFailed_ = true;
        writeErrno_ = errno;
    }
    if (writeFailed_) {
        const int code = writeErrno_ ? writeErrno_ : EIO;
        discard();
        return fail(error, "write", code);
    }
    return true;
}

// The file about to replace a regular one gets that one's owner, group and
// mode. The owner goes first, since changing it clears the set-ID bits,
// and only as far as it is allowed: another user's file, written by one
// who may write it, keeps its group at least where this user belongs to
// it. False when the mode cannot be set, which would leave the new file
// more open than the old.
bool AtomicFile::takeOverModeAndOwner() {
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    const int fd = fileno(file_);
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

bool AtomicFile::commit(Placement placement, std::string& error, bool* taken) {
    if (taken) *taken = false;
    if (!writeOut(error)) return false;
    if (!direct_ && placement == Placement::Replace && !takeOverModeAndOwner()) {
        const int code = errno;
        discard();
        return fail(error, "write", code);
    }
    const int fd = fileno(file_);
    const std::string fdPath = descriptorPath(fd);
    bool placed = false;
    struct stat named {};
    if (placement == Placement::NoReplace && !direct_ && ::lstat(path_.c_str(), &named) == 0) {
        // The name is in use by a file or a link.
        errno = EEXIST;
    } else if (direct_) {
        // The bytes are already where they go.
        placed = true;
    } else if (placement == Placement::NoReplace) {
        placed = tempPath_.empty() ? nameUnnamed(fd, fdPath.c_str(), path_.c_str())
                                   : ::link(tempPath_.c_str(), path_.c_str()) == 0;
    } else {
        // A new target gets the unnamed file's first name at once; one
        // that exists, or appeared meanwhile, is renamed over from a
        // hidden name beside it.
        const bool straight = tempPath_.empty() && !targetExisted_;
        placed = straight && nameUnnamed(fd, fdPath.c_str(), target_.c_str());
        if (!placed && (!straight || errno == EEXIST)) {
            if (tempPath_.empty()) {
                const std::string temp = temporaryName(target_);
                if (nameUnnamed(fd, fdPath.c_str(), temp.c_str())) tempPath_ = temp;
            }
            placed = !tempPath_.empty() && std::rename(tempPath_.c_str(), target_.c_str()) == 0;
            if (placed) tempPath_.clear();
        }
    }
    const int code = errno;
    if (taken && !placed && code == EEXIST) *taken = true;
    const bool closed = std::fclose(file_) == 0;
    const int closeCode = errno;
    file_ = nullptr;
    discard();
    if (!placed) return fail(error, "write", code);
    if (!closed) return fail(error, "write", closeCode);
    if (!direct_ && sync_ == Sync::OnCommit &&
        !syncFolder(folderOf(placement == Placement::NoReplace ? path_ : target_))) {
        return fail(error, "write", errno);
    }
    return true;
}

void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool syncFileSystem(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0;
#ifdef __linux__
    synced = synced && syncfs(fd) == 0;
#else
    if (synced) sync();
#endif
    const int code = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) error = "cannot sync " + printable(folder) + ": " + std::strerror(code);
    return synced;
}

}  // namespace tarnwick
