#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/recording/flight_script.h"
#include "hosts/shared/world_identity.h"

// Whether this build makes flight links (zlib). The browser build of the
// tool has no zlib and offers no --link.
#ifndef TARNWICK_REPLAY_LINK
#define TARNWICK_REPLAY_LINK 1
#endif

#if TARNWICK_REPLAY_LINK

// A flight link opens the page and flies one script. Its form, version 1:
//
//   URL#flight=1.DATA
//   URL#flight=1.DATA&world=1.WDATA
//
// URL is the page's http:// or https:// address, without a fragment of its
// own. DATA is the script file's bytes, exactly as they are in the file
// (comments, line ends and a byte order mark included, so the page parses
// what the tool parses), compressed into a zlib stream (RFC 1950: a
// two-byte header, deflate data, an Adler-32 of the bytes; what the
// browser's CompressionStream("deflate") and DecompressionStream("deflate")
// write and read), then written in base64url (RFC 4648 section 5: A-Z a-z
// 0-9 '-' '_') without '=' padding or line breaks. A page reads a fragment
// that starts with "flight=1." as such a flight; another form of the data
// will take another number.
//
// A flight in a world of its own carries that world after its data:
// "&world=1." and WDATA, the world file's bytes exactly as they are in the
// file, compressed and written the same way. base64url has no '&', so the
// flight's data ends at the first one. A flight in the built-in world
// carries none, since every page has it.
//
// Such a flight names its world in its own data too, so that a link cut
// short of its world part is refused, naming the world it needs, rather
// than flown in the built-in one: a recording flown there names it already
// and goes as it is; a script that names no world gets the world's line
// (world_identity.h) before its first line, after a byte order mark if it
// has one, where every reader of scripts, an older page's among them, takes
// it as the world the flight was flown in.
//
// A whole link, world and all, is at most 32768 bytes.

namespace tarnwick::replay {

constexpr size_t maxLinkLength = 32768;
constexpr std::string_view flightFragment = "flight=1.";
constexpr std::string_view worldFragment = "&world=1.";

// Why url cannot start a link, as a sentence; empty when it can.
std::string linkUrlProblem(std::string_view url);

// bytes in base64url, without padding.
std::string base64Url(std::string_view bytes);

// Makes the link from the files' bytes as their readers read them, so each
// file is read once and whatever its size only as much as a link holds is
// kept. The observer itself sees the script's bytes; world() the world's.
class FlightLink final : public ByteObserver {
public:
    explicit FlightLink(std::string url);
    ~FlightLink() override;
    FlightLink(const FlightLink&) = delete;
    FlightLink& operator=(const FlightLink&) = delete;

    void bytesRead(std::string_view bytes) override;

    // Sees the world file's bytes; once asked for, the link carries them.
    ByteObserver& world();
    // The world read turned out to be the built-in one: the link leaves it
    // out, and the script goes as it is.
    void leaveOutWorld();
    bool carriesWorld() const { return world_ != nullptr; }
    // The world read is another: given before the script's bytes, so that
    // the script can carry its line. A script that names its world itself
    // says so with flightNamesWorld once it has been read.
    void nameWorld(const WorldIdentity& world);
    void flightNamesWorld();

    enum class Result { Made, TooLong, Failed };
    // After the last bytes: the link, or TooLong when it would pass
    // maxLinkLength, or Failed (why says why) when zlib could not run.
    Result finish(std::string& link, std::string& why);

private:
    class Part;
    class NamedPart;

    std::string url_;
    size_t partCapacity_ = 0;  // the most one part could hold, and one byte more
    std::unique_ptr<Part> flight_;
    // The same bytes with the world's line, while the script may need it.
    std::unique_ptr<NamedPart> named_;
    std::unique_ptr<Part> world_;
};

}  // namespace tarnwick::replay

#endif
