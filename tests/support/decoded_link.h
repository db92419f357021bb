#pragma once

#include <string>

namespace tarnwick::testing {

// A flight link taken apart again, for tests of what the replay tool writes.

// base64url without padding back to bytes; false on any other character.
bool fromBase64Url(const std::string& text, std::string& bytes);

// A zlib stream (the RFC 1950 wrapper round deflate) back to its bytes.
bool inflateZlib(const std::string& stream, std::string& bytes);

// The link's data after its address: the flight's and, when it carries
// one, the world's, each back to the file's bytes. False when either part
// does not decode.
bool linkParts(const std::string& link, const std::string& url, std::string& flight, std::string& world,
               bool& hasWorld);

}  // namespace tarnwick::testing
