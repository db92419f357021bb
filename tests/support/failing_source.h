#pragma once

#include <cerrno>
#include <string_view>

#include "common/byte_source.h"

namespace tarnwick::testing {

// Gives its text in one read, then fails with EIO, as a file whose disk
// fails part-way does.
class FailingSource final : public ByteSource {
public:
    explicit FailingSource(std::string_view text) : text_(text) {}
    size_t read(char* buffer, size_t size) override {
        if (given_) return 0;
        given_ = true;
        return text_.copy(buffer, size);
    }
    int errorNumber() const override { return given_ ? EIO : 0; }

private:
    std::string_view text_;
    bool given_ = false;
};

}  // namespace tarnwick::testing
