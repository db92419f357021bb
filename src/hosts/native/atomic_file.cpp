#include "hosts/native/atomic_file.h"

#include "hosts/shared/printable_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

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

std::string temporaryPrefix(const std::string& path) {
    const std::string folder = folderOf(path);
    return (folder == "/" ? "" : folder) + "/." + nameOf(path) + ".tmp-";
}

// A hidden name beside the target that no other writer picks: the process
// and a counter of this process's temporary files.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return temporaryPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Whether name is one of temporaryName's for the name starting it
// (prefix, ".NAME.tmp-"), made by a process that has ended: a writer
// still running may be about to rename its file.
bool isStaleTemporary(const char* name, size_t prefixLength) {
    char* end = nullptr;
    const long pid = std::strtol(name + prefixLength, &end, 10);
    if (end == name + prefixLength || *end != '-' || pid <= 0) return false;
    const char* counter = end + 1;
    if (*counter == '\0' || counter[std::strspn(counter, "0123456789")] != '\0') return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// What a folder held of stale temporary files when it was last read.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    std::chrono::steady_clock::time_point readAt;
    size_t entries = 0;
    std::vector<std::string> stale;
};

// Removes the hidden files that writers of target left when they were
// killed (.NAME.tmp-PID-N). A small folder is read at every write; a large
// one at most once a second, its listing kept for the targets written
// meanwhile: reading it at every write would make a dump of thousands of
// frames slow in the square of their number.
void clearStaleTemporaries(const std::string& target) {
    constexpr size_t largeFolder = 512;
    constexpr auto listingLife = std::chrono::seconds(1);
    static std::mutex guard;
    static std::map<std::string, FolderListing> listings;
    const std::lock_guard<std::mutex> lock(guard);
    const std::string folder = folderOf(target);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return;
    FolderListing& listing = listings[folder];
    const auto now = std::chrono::steady_clock::now();
    if (listing.device != status.st_dev || listing.inode != status.st_ino || listing.entries < largeFolder ||
        now - listing.readAt >= listingLife) {
        listing = FolderListing{status.st_dev, status.st_ino, now, 0, {}};
        if (DIR* entries = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(entries)) {
                ++listing.entries;
                // The last ".tmp-" ends the prefix: the target's own name may hold one.
                const std::string_view name = entry->d_name;
                const size_t tmp = name.rfind(".tmp-");
                if (name[0] == '.' && tmp != std::string_view::npos && isStaleTemporary(name.data(), tmp + 5)) {
                    listing.stale.emplace_back(name);
                }
            }
            closedir(entries);
        }
    }
    const std::string prefix = "." + nameOf(target) + ".tmp-";
    for (auto name = listing.stale.begin(); name != listing.stale.end();) {
        if (name->compare(0, prefix.size(), prefix) == 0 && isStaleTemporary(name->c_str(), prefix.size())) {
            ::unlink((folder + "/" + *name).c_str());
            name = listing.stale.erase(name);
        } else {
            ++name;
        }
    }
}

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
        path = text.front() == '/' ? text : folderOf(path) + "/" + text;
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

// The path through which linkat reaches the unnamed file behind fd when
// AT_EMPTY_PATH is refused (it needs a privilege most users lack).
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the unnamed file behind fd the name target; fails with EEXIST if
// the name is taken. Only system calls, so that a child process can run it.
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
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

// One file's placing in a pair, worked out beforehand so that it runs on
// system calls alone.
struct PairStep {
    bool skip = false;        // written in place already
    int fd = -1;
    std::string fdPath;
    std::string target;
    std::string temp;         // its hidden name, empty when it is linked straight to target
    std::string backup;       // where the target's old file is held meanwhile, if it had one
};

bool place(const PairStep& step) {
    if (step.skip) return true;
    if (step.temp.empty()) return nameUnnamed(step.fd, step.fdPath.c_str(), step.target.c_str());
    return std::rename(step.temp.c_str(), step.target.c_str()) == 0;
}

// Takes a placed file back out: the old file returns, or the name goes
// when there was none. What cannot be undone stays new.
void unplace(const PairStep& step, bool heldOld) {
    if (step.skip) return;
    if (heldOld) {
        std::rename(step.backup.c_str(), step.target.c_str());
    } else if (step.backup.empty()) {
        ::unlink(step.target.c_str());
    }
}

// Marks, in placeBoth's result, a reason that is the first file's. It
// fits beside any reason a link or a rename gives in a child's exit
// status.
constexpr int firstFailed = 0x80;

// Places first, then second; undoes first when second fails. 0, or the
// reason the second failed, or the first's with firstFailed.
int placeBoth(const PairStep& first, const PairStep& second) {
    const bool heldOld = !first.skip && !first.backup.empty() && ::link(first.target.c_str(), first.backup.c_str()) == 0;
    if (!place(first)) {
        const int code = errno;
        if (heldOld) ::unlink(first.backup.c_str());
        return firstFailed | (code & ~firstFailed);
    }
    if (!place(second)) {
        const int code = errno & ~firstFailed;
        unplace(first, heldOld);
        return code != 0 ? code : EIO;
    }
    if (heldOld) ::unlink(first.backup.c_str());
    return 0;
}

}  // namespace

bool AtomicFile::fail(std::string& error, const char* what, int code) {
    error = std::string("cannot ") + what + " " + printable(path_) + ": " + std::strerror(code);
    return false;
}

// Works out what path_ leads to. A regular file sets target_; anything
// written in place sets direct_ and leaves its descriptor in fd.
bool AtomicFile::findTarget(std::string& error, int& fd) {
    target_ = path_;
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0) {
        if (errno != ENOENT) return fail(error, "write", errno);
        // A name under /proc/self/fd that is not there is a closed
        // descriptor, not a file to make.
        if (isProcessFolder(folderOf(path_))) return fail(error, "write", EBADF);
        return true;
    }
    // A folder in the way would only be found at the rename, after all the
    // work of writing the file.
    if (S_ISDIR(named.st_mode)) return fail(error, "write", EISDIR);
    targetExisted_ = S_ISREG(named.st_mode);
    if (targetExisted_) return true;

    // A link or a special file: what it is shows once it is open. Opened
    // as it is (no O_CREAT, no O_TRUNC) so that a regular file behind a
    // link keeps its bytes until the rename; /proc/self/fd/N links show
    // their pipe or terminal only this way.
    fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT || !S_ISLNK(named.st_mode)) return fail(error, "write", errno);
        // A dangling link: the file is made where it points.
        if (!followLinks(target_)) return fail(error, "write", errno);
        if (isProcessFolder(folderOf(target_))) return fail(error, "write", EBADF);
        return true;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // A pipe, a terminal or a device takes the bytes as they come:
        // there is no torn file to guard against, and renaming a file over
        // it would replace the device itself.
        direct_ = true;
        return true;
    }
    // A regular file behind a link is replaced under its own name, which
    // the link goes on naming.
    char* real = ::realpath(path_.c_str(), nullptr);
    struct stat found {};
    const bool same = real && ::stat(real, &found) == 0 && found.st_dev == opened.st_dev && found.st_ino == opened.st_ino;
    if (same) {
        target_ = real;
        targetExisted_ = true;
        ::close(fd);
        fd = -1;
    } else if (ftruncate(fd, 0) == 0) {
        // A file no name reaches any more (removed while open, as a
        // redirected output may be) can only be written in place.
        direct_ = true;
    } else {
        const int code = errno;
        ::close(fd);
        fd = -1;
        std::free(real);
        return fail(error, "write", code);
    }
    std::free(real);
    return true;
}

bool AtomicFile::open(const std::string& path, std::string& error, Sync sync) {
    discard();
    path_ = path;
    sync_ = sync;
    writeFailed_ = false;
    writeErrno_ = 0;
    direct_ = false;
    targetExisted_ = false;
    tempPath_.clear();
    int fd = -1;
    if (!findTarget(error, fd)) return false;
    if (!direct_) {
        clearStaleTemporaries(target_);
#ifdef O_TMPFILE
        fd = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    }
    if (fd < 0) {
        // No unnamed files here (an older kernel, another file system): a
        // hidden temporary name instead, which a killed writer leaves for
        // the next write to clear.
        tempPath_ = temporaryName(target_);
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

bool AtomicFile::commit(Placement placement, std::string& error, bool* taken) {
    if (taken) *taken = false;
    if (!writeOut(error)) return false;
    const int fd = fileno(file_);
    const std::string fdPath = descriptorPath(fd);
    bool placed = false;
    struct stat named {};
    if (placement == Placement::NoReplace && (direct_ || ::lstat(path_.c_str(), &named) == 0)) {
        // The name is in use, whatever uses it.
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

bool AtomicFile::commitBoth(AtomicFile& first, AtomicFile& second, std::string& error) {
    if (!first.writeOut(error)) {
        second.discard();
        return false;
    }
    if (!second.writeOut(error)) {
        first.discard();
        return false;
    }
    // Every name the placing needs is made here, so that the child runs
    // on system calls alone. A file whose target exists gets its hidden
    // name now, to be renamed over the target.
    PairStep steps[2];
    AtomicFile* files[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        AtomicFile& file = *files[i];
        PairStep& step = steps[i];
        step.skip = file.direct_;
        step.fd = fileno(file.file_);
        step.fdPath = descriptorPath(step.fd);
        step.target = file.target_;
        if (step.skip) continue;
        if (file.tempPath_.empty() && file.targetExisted_) {
            const std::string temp = temporaryName(file.target_);
            if (!nameUnnamed(step.fd, step.fdPath.c_str(), temp.c_str())) {
                const int code = errno;
                first.discard();
                second.discard();
                return file.fail(error, "write", code);
            }
            file.tempPath_ = temp;
        }
        step.temp = file.tempPath_;
        if (i == 0 && file.targetExisted_) step.backup = temporaryName(file.target_);
    }
    // A kill of this process does not reach the child, which goes on to
    // place both files or neither. vfork, as a copy of this process's
    // memory would cost more than the frame the pair holds; the child runs
    // only system calls before it exits. Where there is no child to be
    // had, the placing is done here.
    int code = 0;
    const pid_t child = vfork();
    if (child == 0) _exit(placeBoth(steps[0], steps[1]));
    if (child < 0) {
        code = placeBoth(steps[0], steps[1]);
    } else {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
    }
    // The placed files' hidden names are gone; those left are dropped.
    for (AtomicFile* file : files) {
        if (code == 0) file->tempPath_.clear();
    }
    first.discard();
    second.discard();
    if (code & firstFailed) return first.fail(error, "write", code & ~firstFailed);
    if (code != 0) return second.fail(error, "write", code);
    if (first.sync_ == Sync::OnCommit || second.sync_ == Sync::OnCommit) {
        for (AtomicFile* file : files) {
            if (!file->direct_ && !syncFolder(folderOf(file->target_))) return file->fail(error, "write", errno);
        }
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
