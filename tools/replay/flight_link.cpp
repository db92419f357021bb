#include "replay/flight_link.h"

#if TARNWICK_REPLAY_LINK

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace tarnwick::replay {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// The most compressed bytes whose base64url fits in room characters.
size_t bytesFor(size_t room) { return room / 4 * 3 + (room % 4 == 0 ? 0 : room % 4 - 1); }

}  // namespace

std::string linkUrlProblem(std::string_view url) {
    size_t schemeEnd = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        return "the address must start with http:// or https://";
    }
    if (schemeEnd == url.size() || url[schemeEnd] == '/' || url[schemeEnd] == '?' || url[schemeEnd] == '#') {
        return "the address has no host after its http:// or https://";
    }
    if (url.find('#') != std::string_view::npos) {
        return "the address already has a fragment ('#'); give it without one";
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return "the address must not hold spaces or control characters";
    }
    // The address alone can leave no room for any flight; that is the
    // address's fault, not the flight's.
    if (url.size() + 1 + flightFragment.size() >= maxLinkLength) {
        return "the address is too long for a link (" + std::to_string(url.size()) +
               " bytes; a whole link is at most " + std::to_string(maxLinkLength) + ")";
    }
    return {};
}

std::string base64Url(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) text += digits[group >> shift & 63];
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        const uint32_t group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        if (left == 2) text += digits[group >> 6 & 63];
    }
    return text;
}

struct FlightLink::Deflater {
    z_stream stream{};
    bool started = false;
    ~Deflater() {
        if (started) deflateEnd(&stream);
    }
};

FlightLink::FlightLink(std::string url) : url_(std::move(url)), deflater_(std::make_unique<Deflater>()) {
    const size_t fixed = url_.size() + 1 + flightFragment.size();
    if (fixed >= maxLinkLength) {
        tooLong_ = true;
        return;
    }
    compressed_.resize(bytesFor(maxLinkLength - fixed) + 1);
    z_stream& stream = deflater_->stream;
    // The zlib wrapper (window bits 15, not 31 for gzip or -15 for raw
    // deflate), at the best compression: a link is small and made once.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        failure_ = stream.msg ? stream.msg : "zlib could not start";
        return;
    }
    deflater_->started = true;
    stream.next_out = reinterpret_cast<Bytef*>(compressed_.data());
    stream.avail_out = static_cast<uInt>(compressed_.size());
}

FlightLink::~FlightLink() = default;

// Runs deflate on what it holds; false once the output has no room left,
// which means the link is too long.
bool FlightLink::deflateSome(int flush) {
    z_stream& stream = deflater_->stream;
    for (;;) {
        const int status = deflate(&stream, flush);
        if (status == Z_STREAM_END) return true;
        if (status != Z_OK && status != Z_BUF_ERROR) {
            failure_ = stream.msg ? stream.msg : "zlib failed";
            return false;
        }
        if (stream.avail_out == 0) {
            tooLong_ = true;
            return false;
        }
        if (flush == Z_NO_FLUSH && stream.avail_in == 0) return true;
    }
}

void FlightLink::bytesRead(std::string_view bytes) {
    if (tooLong_ || !failure_.empty() || !deflater_->started) return;
    z_stream& stream = deflater_->stream;
    while (!bytes.empty()) {
        const size_t part = std::min<size_t>(bytes.size(), UINT_MAX);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(part);
        if (!deflateSome(Z_NO_FLUSH)) return;
        bytes.remove_prefix(part);
    }
}

FlightLink::Result FlightLink::finish(std::string& link, std::string& why) {
    if (!tooLong_ && failure_.empty() && deflater_->started) {
        deflater_->stream.next_in = nullptr;
        deflater_->stream.avail_in = 0;
        deflateSome(Z_FINISH);
    }
    if (!failure_.empty()) {
        why = failure_;
        return Result::Failed;
    }
    if (tooLong_) return Result::TooLong;
    compressed_.resize(deflater_->stream.total_out);
    link = url_ + '#' + std::string(flightFragment) + base64Url(compressed_);
    return link.size() <= maxLinkLength ? Result::Made : Result::TooLong;
}

}  // namespace tarnwick::replay

#endif
