/*
 * Splits a link at its first ampersand and runs each part through base64url decoding and then zlib
 * inflation, the flight before the world. A false return can leave the outputs partly written.
 */
#include "support/decoded_link.h"

#include <zlib.h>

#include <cstdint>

namespace tarnwick::testing {

bool fromBase64Url(const std::string& text, std::string& bytes) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    uint32_t bits = 0;
    int count = 0;
    bytes.clear();
    for (char c : text) {
        const size_t value = digits.find(c);
        if (value == std::string::npos) return false;
        // Only the low count bits are still pending; older ones shift out of the top harmlessly.
        // For "TQ", 19 then 16 give 1232 with count 12, and 1232 >> 4 is 77, 'M'.
        bits = bits << 6 | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>(bits >> count & 0xFF);
        }
    }
    // A lone last digit carries 6 bits, too few for a byte.
    return text.size() % 4 != 1;
}

bool inflateZlib(const std::string& stream, std::string& bytes) {
    // Also the output limit: data inflating past 1 MiB fails. On success uncompress sets size to
    // the real length.
    uLongf size = 1 << 20;
    bytes.assign(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                   static_cast<uLong>(stream.size())) != Z_OK) {
        return false;
    }
    bytes.resize(size);
    return true;
}

bool linkParts(const std::string& link, const std::string& url, std::string& flight, std::string& world,
               bool& hasWorld) {
    const std::string prefix = url + "#flight=1.";
    if (link.rfind(prefix, 0) != 0) return false;
    const std::string data = link.substr(prefix.size());
    const size_t amp = data.find('&');
    hasWorld = amp != std::string::npos;
    std::string compressed;
    if (!fromBase64Url(data.substr(0, amp), compressed) || !inflateZlib(compressed, flight)) return false;
    if (!hasWorld) return true;
    const std::string worldData = data.substr(amp);
    return worldData.rfind("&world=1.", 0) == 0 && fromBase64Url(worldData.substr(9), compressed) &&
           inflateZlib(compressed, world);
}

}  // namespace tarnwick::testing
