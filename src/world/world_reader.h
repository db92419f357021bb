#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

// Forward-only reader over the built-in world stream: next yields each value
// once, in order; there is no rewind and no look-ahead.
class WorldReader {
public:
    WorldReader();
    explicit WorldReader(std::span<const int32_t> values) : values_(values) {}

    int32_t next();
    int position() const { return position_; }
    bool atEnd() const { return position_ == static_cast<int>(values_.size()); }

private:
    std::span<const int32_t> values_;
    int position_ = 0;
};

}  // namespace tarnwick
