#pragma once

#include <cstddef>
#include <string_view>

namespace tarnwick {

// Where a text reader (a flight script, a world file) reads from, a chunk at
// a time, so that a file is read once and never held whole.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer; 0 at the end. On a read error, 0 and
    // errorNumber() is set.
    virtual size_t read(char* buffer, size_t size) = 0;
    virtual int errorNumber() const { return 0; }
};

// Sees a file's bytes as they are read, every one in order, so that a
// file read once can also be kept or passed on exactly as it was given.
class ByteObserver {
public:
    virtual ~ByteObserver() = default;
    virtual void bytesRead(std::string_view bytes) = 0;
};

// Text already in memory.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view text) : text_(text) {}
    size_t read(char* buffer, size_t size) override {
        const size_t n = text_.copy(buffer, size);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
};

}  // namespace tarnwick
