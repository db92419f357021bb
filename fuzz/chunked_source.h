#pragma once

#include <cstddef>
#include <string_view>

#include "common/byte_source.h"

namespace tarnwick::fuzzing {

// Gives the text 1 to 7 bytes at a time, in a pattern the text itself sets,
// so that a reader meets every record split at every place.
class ChunkedSource final : public ByteSource {
public:
    explicit ChunkedSource(std::string_view text) : text_(text), step_(text.empty() ? 1 : text[0]) {}
    size_t read(char* buffer, size_t size) override {
        const size_t want = 1 + (step_++ % 7);
        const size_t n = text_.copy(buffer, want < size ? want : size);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
    unsigned step_;
};

}  // namespace tarnwick::fuzzing
