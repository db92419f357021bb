#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/byte_source.h"

namespace tarnwick {

// The most bytes a world file may hold. The largest world the tables take
// is some 27 000 values, a few hundred kilobytes even with a comment on
// every record, so this leaves room and still bounds what is read.
constexpr size_t maxWorldFileBytes = size_t{1} << 20;

// One word of a world file: a run of bytes between white space and
// comments, where it starts, and its value when it is a whole decimal number.
struct WorldToken {
    int64_t line = 0;    // from 1
    int64_t column = 0;  // from 1, in characters (UTF-8 sequences count once)
    bool isNumber = false;
    int64_t value = 0;      // when isNumber
    bool tooLarge = false;  // digits past the 64-bit range
    std::string text;       // the word as written; past 40 bytes its first 40 and "…"
};

// Splits a world file into words as it reads it, a chunk at a time. White
// space is space, tab, line feed, carriage return, form feed and vertical
// tab; '#' starts a comment that runs to the end of its line. A line ends at
// LF, CR LF or a lone CR. A UTF-8 byte order mark at the start is skipped.
class WorldTokens {
public:
    explicit WorldTokens(ByteSource& source) : source_(source) {}

    enum class Status { Word, End, TooBig, ReadError };
    // The next word into token; End after the last one, TooBig once more
    // than maxWorldFileBytes have been read, ReadError when the source
    // failed. line() and column() then tell where reading stopped.
    Status next(WorldToken& token);

    int64_t line() const { return line_; }
    int64_t column() const { return column_; }
    int errorNumber() const { return source_.errorNumber(); }

private:
    // The next byte without taking it; -1 at the end or on an error.
    int peek();
    void take();
    void skipSpaceAndComments();

    ByteSource& source_;
    std::array<char, 16384> buffer_{};
    size_t position_ = 0;
    size_t filled_ = 0;
    size_t bytesRead_ = 0;
    bool ended_ = false;
    bool tooBig_ = false;
    bool afterCarriageReturn_ = false;
    bool startChecked_ = false;
    int64_t line_ = 1;
    int64_t column_ = 1;
};

}  // namespace tarnwick
