// AtomicFile::commitBoth: two files replaced as one, by a child process
// that a kill of the writer does not reach.

#include "hosts/native/atomic_file.h"

#include "hosts/native/file_naming.h"
#include "hosts/native/path_target.h"
#include "hosts/native/stale_temporaries.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tarnwick {

namespace {

// One file's placing in a pair, worked out beforehand so that it runs on
// system calls alone.
struct PairStep {
    bool skip = false;  // written in place already
    int fd = -1;
    std::string fdPath;
    std::string target;
    std::string temp;    // its hidden name, empty when it is linked straight to target
    std::string backup;  // where the target's old file is held meanwhile, if it had one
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
    const bool heldOld =
        !first.skip && !first.backup.empty() && ::link(first.target.c_str(), first.backup.c_str()) == 0;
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

// A kill of this process does not reach the child, which goes on to place
// both files or neither. vfork, as a copy of this process's memory would
// cost more than the frame the pair holds; the child runs only system
// calls before it exits. Where there is no child to be had, the placing is
// done here.
int placeBothInChild(const PairStep& first, const PairStep& second) {
    const pid_t child = vfork();
    if (child == 0) _exit(placeBoth(first, second));
    if (child < 0) return placeBoth(first, second);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

}  // namespace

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
    const int code = placeBothInChild(steps[0], steps[1]);
    // The placed files' hidden names are gone; those left are dropped.
    if (code == 0) {
        for (AtomicFile* file : files) file->tempPath_.clear();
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

}  // namespace tarnwick
