#pragma once

#include <cstdio>
#include <string>

namespace tarnwick {

// A file that appears whole or not at all. Its bytes go to a file of its
// own in the target's folder (unnamed where the system allows, so a killed
// program leaves nothing behind), and only commit puts it under the
// target's name. Until then the target keeps whatever it held before. A
// target that is a device or a pipe is written in place instead.
class AtomicFile {
public:
    enum class Placement {
        Replace,    // an existing file of that name is replaced
        NoReplace,  // an existing file of that name is kept, and commit fails
    };

    AtomicFile() = default;
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Opens the file that will become path; false with a reason (naming
    // path) when the folder cannot take it.
    bool open(const std::string& path, std::string& error);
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
    // Drops what was written; the target stays as it was.
    void discard();

private:
    bool fail(std::string& error, const char* what, int code);

    std::string path_;
    std::string tempPath_;  // empty while the file has no name
    std::FILE* file_ = nullptr;
    bool direct_ = false;   // the target is a device or a pipe, written in place
    bool writeFailed_ = false;
    int writeErrno_ = 0;
};

}  // namespace tarnwick
