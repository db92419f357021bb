#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace tarnwick {

// A file that appears whole or not at all. Its bytes go to a file of its
// own in the target's folder (unnamed where the system allows, so a killed
// program leaves nothing behind), and only commit puts it under the
// target's name. Until then the target keeps whatever it held before.
//
// What the name leads to decides how: a regular file is replaced by
// renaming over it; a link is written through, its target replaced (or
// made, when the link dangles) and the link left as it is; a pipe, a
// terminal or a device takes the bytes as they come. Hidden temporary files
// that killed writers left beside the same target are removed by the next
// write of it.
//
// A file that replaces another takes over its mode, and its owner and
// group as far as the system lets this user give them away, so that a
// player's private file stays private; a new one gets the mode open was
// given, less the umask.
class AtomicFile {
public:
    enum class Placement {
        Replace,    // an existing file of that name is replaced
        NoReplace,  // a name in use by a file or a link is kept, and commit fails; a pipe,
                    // a terminal or a device takes the bytes as with Replace
    };
    enum class Sync {
        OnCommit,  // commit returns once the file and its name are on the disk
        ByCaller,  // the caller syncs many files at once (syncFileSystem)
    };

    AtomicFile() = default;
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // What a file of the program's own is made with: readable by all, as
    // recordings, pictures and worlds are meant to be shared.
    static constexpr mode_t sharedMode = 0644;
    // Settings are the player's own.
    static constexpr mode_t privateMode = 0600;

    // Opens the file that will become path; false with a reason (naming
    // path) when the folder cannot take it, when path is a folder or a
    // link to one, when it names a closed descriptor, or a pipe that no
    // one reads (at once, rather than waiting for a reader). newMode is for
    // a file that is not there yet.
    bool open(const std::string& path, std::string& error, Sync sync = Sync::OnCommit, mode_t newMode = sharedMode);
    bool isOpen() const { return file_ != nullptr; }
    std::FILE* stream() { return file_; }
    bool write(const void* data, size_t size);
    // Whether a write has failed; commit then refuses, with the reason.
    bool writeFailed() const { return writeFailed_; }

    // Puts the file in place under the name given to open. False with a
    // reason when anything written or the placement failed; the file is
    // then gone and the target untouched. taken is set when NoReplace found
    // the name in use.
    bool commit(Placement placement, std::string& error, bool* taken = nullptr);
    // Replaces two targets as one: both files are written out before
    // either is placed, and a failure leaves both targets as they were. A
    // child process does the placing, so that a kill of this one cannot
    // leave one new file without the other.
    static bool commitBoth(AtomicFile& first, AtomicFile& second, std::string& error);
    // Drops what was written; the target stays as it was.
    void discard();

private:
    bool fail(std::string& error, const char* what, int code);
    bool writeOut(std::string& error);
    bool takeOverModeAndOwner();

    std::string path_;    // as given: named in messages, and the name NoReplace takes
    std::string target_;  // the file replaced: path_, or where its links lead
    bool targetExisted_ = false;
    std::string tempPath_;  // empty while the file has no name
    mode_t newMode_ = sharedMode;
    std::FILE* file_ = nullptr;
    bool direct_ = false;  // a pipe, a terminal or a device, written in place
    Sync sync_ = Sync::OnCommit;
    bool writeFailed_ = false;
    int writeErrno_ = 0;
};

// Waits until everything written to the file system holding folder is on
// the disk: the end of a run of Sync::ByCaller files. False with a reason
// naming folder.
bool syncFileSystem(const std::string& folder, std::string& error);

}  // namespace tarnwick
