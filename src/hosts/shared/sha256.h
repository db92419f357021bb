#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// SHA-256 (FIPS 180-4), for naming a world by its values: the same in the
// desktop program, the replay tool and the page, with no library to find.
class Sha256 {
public:
    Sha256();
    void add(std::string_view bytes);
    // The digest in lower-case hexadecimal, 64 characters. Ends the hash.
    std::string hex();

private:
    void block(const uint8_t* data);

    std::array<uint32_t, 8> state_{};
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t length_ = 0;
};

}  // namespace tarnwick
