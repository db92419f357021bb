#include "replay/flight_link.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnwick::replay {
namespace {

TEST(FlightLink, Base64UrlHasTheUrlAlphabetAndNoPadding) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg"},           {"fo", "Zm8"},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg"},    {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "-_8"}, {std::string("\0\0\0", 3), "AAAA"},
    };
    // clang-format on
    for (const auto& [bytes, text] : cases) EXPECT_EQ(base64Url(bytes), text) << text;
}

// Incompressible bytes give data of the same size whatever the address, so
// an address can be made to bring the link to the limit exactly.
TEST(FlightLink, ALinkOfExactlyTheLimitIsMadeAndOneByteMoreIsNot) {
    std::mt19937 random(7);
    std::string bytes(20000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    auto make = [&](const std::string& url, std::string& link) {
        FlightLink maker(url);
        // In uneven pieces, as a file is read.
        maker.bytesRead(std::string_view(bytes).substr(0, 12345));
        maker.bytesRead(std::string_view(bytes).substr(12345));
        std::string why;
        return maker.finish(link, why);
    };
    std::string link;
    ASSERT_EQ(make("http://a/", link), FlightLink::Result::Made);
    ASSERT_LT(link.size(), maxLinkLength);
    const std::string padded = "http://a/" + std::string(maxLinkLength - link.size(), 'x');
    ASSERT_EQ(make(padded, link), FlightLink::Result::Made);
    EXPECT_EQ(link.size(), maxLinkLength);
    EXPECT_EQ(make(padded + "x", link), FlightLink::Result::TooLong);
}

}  // namespace
}  // namespace tarnwick::replay
