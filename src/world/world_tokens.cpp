/*
 * Turns a byte source into the words of a world file, one buffer of input at a time. next skips
 * white space and comments, gathers bytes up to the following space or '#', and tries the result
 * as a number. All reading goes through peek, which refills the buffer, and take, which consumes
 * one byte and moves the line and column; take may follow only a peek that did not return -1.
 */
#include "world/world_tokens.h"

namespace tarnwick {

namespace {

constexpr size_t keptWordBytes = 40;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A whole decimal number: an optional sign, then digits only.
void readNumber(WorldToken& token, const std::string& word) {
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) i = 1;
    if (i == word.size()) return;
    uint64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c < '0' || c > '9') return;
        // At or below this limit the next step cannot wrap, whatever the digit. The loop carries
        // on past it, since a later non-digit still makes the word no number.
        if (magnitude > (UINT64_MAX - 9) / 10) {
            token.tooLarge = true;
        } else {
            magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    token.isNumber = true;
    // Both signs share the bound INT64_MAX, so the negation below cannot overflow;
    // -9223372036854775808 counts as too large.
    if (token.tooLarge || magnitude > static_cast<uint64_t>(INT64_MAX)) {
        token.tooLarge = true;
        return;
    }
    token.value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace

int WorldTokens::peek() {
    if (!startChecked_) {
        // The first three bytes are gathered to see whether they are a byte
        // order mark, however the source splits them.
        startChecked_ = true;
        while (filled_ < 3) {
            const size_t n = source_.read(buffer_.data() + filled_, buffer_.size() - filled_);
            if (n == 0) break;
            filled_ += n;
        }
        bytesRead_ = filled_;
        if (filled_ >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF') position_ = 3;
    }
    if (position_ == filled_) {
        if (ended_ || tooBig_) return -1;
        filled_ = source_.read(buffer_.data(), buffer_.size());
        position_ = 0;
        bytesRead_ += filled_;
        if (filled_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    // The difference is the number of bytes taken so far. The test is reached only when another
    // byte is waiting, so a file of exactly maxWorldFileBytes still ends normally.
    if (bytesRead_ - (filled_ - position_) >= maxWorldFileBytes) {
        tooBig_ = true;
        return -1;
    }
    return static_cast<unsigned char>(buffer_[position_]);
}

void WorldTokens::take() {
    const char c = buffer_[position_++];
    if (c == '\n') {
        // After a CR the line end has already been counted, so CR LF adds one line, not two.
        if (!afterCarriageReturn_) ++line_;
        column_ = 1;
    } else if (c == '\r') {
        ++line_;
        column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++column_;
    }
    afterCarriageReturn_ = c == '\r';
}

void WorldTokens::skipSpaceAndComments() {
    for (int c = peek(); c >= 0; c = peek()) {
        if (c == '#') {
            // Stops in front of the line end, which the outer loop then takes as white space.
            while (c >= 0 && c != '\n' && c != '\r') {
                take();
                c = peek();
            }
        } else if (isSpace(c)) {
            take();
        } else {
            return;
        }
    }
}

WorldTokens::Status WorldTokens::next(WorldToken& token) {
    skipSpaceAndComments();
    token = WorldToken{};
    token.line = line_;
    token.column = column_;
    // Past the bytes kept, only whether the word is still all digits.
    bool longer = false;
    bool digitsOnly = true;
    for (int c = peek(); c >= 0 && !isSpace(c) && c != '#'; c = peek()) {
        const bool sign = token.text.empty() && (c == '-' || c == '+');
        digitsOnly = digitsOnly && (sign || (c >= '0' && c <= '9'));
        if (token.text.size() < keptWordBytes) {
            token.text.push_back(static_cast<char>(c));
        } else {
            longer = true;
        }
        take();
    }
    // These come before the word is handed out: one cut short by the size limit or a read error
    // must not pass as whole.
    if (tooBig_) return Status::TooBig;
    if (source_.errorNumber() != 0) return Status::ReadError;
    if (token.text.empty()) return Status::End;
    if (longer) {
        // A number of more than 40 characters is far past every width. The
        // mark tells a message's reader that the word goes on.
        token.isNumber = digitsOnly;
        token.tooLarge = digitsOnly;
        token.text += "\u2026";
    } else {
        readNumber(token, token.text);
    }
    return Status::Word;
}

}  // namespace tarnwick
