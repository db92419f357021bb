#include "replay/flight_link.h"

#include <gtest/gtest.h>

#include <random>

#include "support/decoded_link.h"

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

// The flight and its world share the one limit: each alone fits, the two
// together are held to the limit as one link.
TEST(FlightLink, AWorldCarriedAfterTheFlightCountsTowardsTheSameLimit) {
    std::mt19937 random(9);
    std::string flight(10000, '\0'), world(10000, '\0');
    for (char& c : flight) c = static_cast<char>(random());
    for (char& c : world) c = static_cast<char>(random());
    auto make = [&](const std::string& url, std::string& link) {
        FlightLink maker(url);
        maker.world().bytesRead(world);
        maker.bytesRead(flight);
        std::string why;
        return maker.finish(link, why);
    };
    std::string link;
    ASSERT_EQ(make("http://a/", link), FlightLink::Result::Made);
    const size_t worldAt = link.find("&world=1.");
    ASSERT_NE(worldAt, std::string::npos);
    EXPECT_EQ(link.find('&'), worldAt);
    EXPECT_EQ(link.rfind("http://a/#flight=1.", 0), 0u);
    const std::string padded = "http://a/" + std::string(maxLinkLength - link.size(), 'x');
    ASSERT_EQ(make(padded, link), FlightLink::Result::Made);
    EXPECT_EQ(link.size(), maxLinkLength);
    EXPECT_EQ(make(padded + "x", link), FlightLink::Result::TooLong);

    // A world left out leaves the link as the flight alone makes it.
    FlightLink without("http://a/");
    without.world().bytesRead(world);
    without.leaveOutWorld();
    without.bytesRead(flight);
    std::string why;
    ASSERT_EQ(without.finish(link, why), FlightLink::Result::Made);
    EXPECT_EQ(link.find('&'), std::string::npos);
}

// A script that names no world carries the line of the world it is flown
// in before its first line, after a byte order mark however the reads
// split it; one that names its world goes as it is.
TEST(FlightLink, AScriptNamingNoWorldCarriesTheWorldsLineFirst) {
    const WorldIdentity towers{"towers", std::string(64, 'a')};
    const std::string line = worldLine(towers);
    const std::string mark = "\xEF\xBB\xBF";
    const std::pair<std::string, std::string> cases[] = {
        {"1 75 75 -\n", line + "1 75 75 -\n"},
        {mark + "1 75 75 -\n", mark + line + "1 75 75 -\n"},
        {"\xEF\xBB-", line + "\xEF\xBB-"},
        {"#", line + "#"},
    };
    auto flightOf = [](FlightLink& maker) {
        std::string link, why, flight, world;
        bool hasWorld = false;
        EXPECT_EQ(maker.finish(link, why), FlightLink::Result::Made) << why;
        EXPECT_TRUE(tarnwick::testing::linkParts(link, "http://a/", flight, world, hasWorld)) << link;
        EXPECT_TRUE(hasWorld);
        return flight;
    };
    for (const auto& [script, carried] : cases) {
        FlightLink maker("http://a/");
        maker.world().bytesRead("4 100 180 19 2");
        maker.nameWorld(towers);
        for (const char c : script) maker.bytesRead(std::string_view(&c, 1));
        EXPECT_EQ(flightOf(maker), carried) << script;
    }
    FlightLink recording("http://a/");
    recording.world().bytesRead("4 100 180 19 2");
    recording.nameWorld(towers);
    recording.bytesRead("# tarnwick\n" + line + "1 75 75 -\n");
    recording.flightNamesWorld();
    EXPECT_EQ(flightOf(recording), "# tarnwick\n" + line + "1 75 75 -\n");
}

}  // namespace
}  // namespace tarnwick::replay
