/*
 * Feeds known messages to Sha256 in pieces of several sizes and compares the hexadecimal result
 * with the expected digest, which must depend on the bytes alone and not on how they are split.
 */
#include "hosts/shared/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

std::string digest(const std::string& text, size_t chunk) {
    Sha256 hash;
    // The last piece is cut to what is left. An empty text skips the loop, so hex is called with
    // nothing added. A chunk of zero would never end.
    for (size_t i = 0; i < text.size(); i += chunk) hash.add(std::string_view(text).substr(i, chunk));
    return hash.hex();
}

TEST(Sha256, GivesTheStandardsTestDigestsHoweverTheBytesArrive) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block's padding.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // Around the 64-byte block: 63 makes pieces straddle its border, 64 fills it exactly, and
        // 1 << 20 hands over even the longest text whole.
        for (const size_t chunk : {size_t{1}, size_t{63}, size_t{64}, size_t{1} << 20}) {
            if (chunk == 1 && c.text.size() > 1000) continue;
            EXPECT_EQ(digest(c.text, chunk), c.digest) << c.text.size() << " bytes in chunks of " << chunk;
        }
    }
}

}  // namespace
}  // namespace tarnwick
