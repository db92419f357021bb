#pragma once

#include <cstdio>
#include <string>

#include "common/byte_source.h"

namespace tarnwick {

// A file read a chunk at a time. A folder, or a file that cannot be opened,
// is refused when it is opened.
class FileSource final : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False with errno's value in errorNumber() when path cannot be read.
    bool open(const std::string& path);
    // Sees every byte read, in order.
    void observe(ByteObserver* observer) { observer_ = observer; }

    size_t read(char* buffer, size_t size) override;
    int errorNumber() const override { return error_; }

private:
    std::FILE* file_ = nullptr;
    ByteObserver* observer_ = nullptr;
    int error_ = 0;
};

}  // namespace tarnwick
