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

// One file's bytes compressed into a buffer of a fixed size: a part that
// fills it is too long for any link, and reading on costs nothing more.
class FlightLink::Part final : public ByteObserver {
public:
    explicit Part(size_t capacity) {
        if (capacity == 0) {
            tooLong_ = true;
            return;
        }
        compressed_.resize(capacity);
        // The zlib wrapper (window bits 15, not 31 for gzip or -15 for raw
        // deflate), at the best compression: a link is small and made once.
        if (deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
            failure_ = stream_.msg ? stream_.msg : "zlib could not start";
            return;
        }
        started_ = true;
        stream_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
        stream_.avail_out = static_cast<uInt>(compressed_.size());
    }
    ~Part() override {
        if (started_) deflateEnd(&stream_);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    void bytesRead(std::string_view bytes) override {
        if (!running()) return;
        while (!bytes.empty()) {
            const size_t part = std::min<size_t>(bytes.size(), UINT_MAX);
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
            stream_.avail_in = static_cast<uInt>(part);
            if (!deflateSome(Z_NO_FLUSH)) return;
            bytes.remove_prefix(part);
        }
    }

    // Ends the stream; the compressed bytes, once neither failed nor tooLong.
    void finish() {
        if (!running()) return;
        stream_.next_in = nullptr;
        stream_.avail_in = 0;
        if (deflateSome(Z_FINISH)) compressed_.resize(stream_.total_out);
    }
    const std::string& compressed() const { return compressed_; }
    bool tooLong() const { return tooLong_; }
    const std::string& failure() const { return failure_; }

private:
    bool running() const { return started_ && !tooLong_ && failure_.empty(); }

    // Runs deflate on what it holds; false once the output has no room
    // left, which means the link is too long.
    bool deflateSome(int flush) {
        for (;;) {
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_END) return true;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                failure_ = stream_.msg ? stream_.msg : "zlib failed";
                return false;
            }
            if (stream_.avail_out == 0) {
                tooLong_ = true;
                return false;
            }
            if (flush == Z_NO_FLUSH && stream_.avail_in == 0) return true;
        }
    }

    z_stream stream_{};
    bool started_ = false;
    std::string compressed_;
    bool tooLong_ = false;
    std::string failure_;
};

// A flight's bytes with a world's line before its first line: held back
// until the first three bytes show whether a byte order mark comes first,
// which must stay first for a reader to skip it.
class FlightLink::NamedPart final : public ByteObserver {
public:
    NamedPart(size_t capacity, std::string line) : part_(capacity), line_(std::move(line)) {}

    void bytesRead(std::string_view bytes) override {
        if (!line_.empty()) {
            const size_t taken = std::min(bytes.size(), byteOrderMark.size() - head_.size());
            head_.append(bytes.substr(0, taken));
            bytes.remove_prefix(taken);
            if (head_.size() < byteOrderMark.size()) return;
            putLine();
        }
        part_.bytesRead(bytes);
    }
    Part& finish() {
        if (!line_.empty()) putLine();
        return part_;
    }

private:
    void putLine() {
        std::string_view head = head_;
        if (head.starts_with(byteOrderMark)) {
            part_.bytesRead(byteOrderMark);
            head.remove_prefix(byteOrderMark.size());
        }
        part_.bytesRead(line_);
        part_.bytesRead(head);
        line_.clear();
    }

    Part part_;
    std::string line_;
    std::string head_;
};

FlightLink::FlightLink(std::string url) : url_(std::move(url)) {
    // Each part gets room for all the link holds after the address: the
    // parts' sum is checked when the link is put together.
    const size_t fixed = url_.size() + 1 + flightFragment.size();
    if (fixed < maxLinkLength) partCapacity_ = bytesFor(maxLinkLength - fixed) + 1;
    flight_ = std::make_unique<Part>(partCapacity_);
}

FlightLink::~FlightLink() = default;

void FlightLink::bytesRead(std::string_view bytes) {
    flight_->bytesRead(bytes);
    if (named_) named_->bytesRead(bytes);
}

void FlightLink::nameWorld(const WorldIdentity& world) {
    named_ = std::make_unique<NamedPart>(partCapacity_, worldLine(world));
}

void FlightLink::flightNamesWorld() { named_.reset(); }

ByteObserver& FlightLink::world() {
    if (!world_) world_ = std::make_unique<Part>(partCapacity_);
    return *world_;
}

void FlightLink::leaveOutWorld() {
    world_.reset();
    named_.reset();
}

FlightLink::Result FlightLink::finish(std::string& link, std::string& why) {
    Part& flight = named_ ? named_->finish() : *flight_;
    bool tooLong = false;
    for (Part* part : {&flight, world_.get()}) {
        if (!part) continue;
        part->finish();
        if (!part->failure().empty()) {
            why = part->failure();
            return Result::Failed;
        }
        tooLong = tooLong || part->tooLong();
    }
    if (tooLong) return Result::TooLong;
    link = url_ + '#' + std::string(flightFragment) + base64Url(flight.compressed());
    if (world_) link += std::string(worldFragment) + base64Url(world_->compressed());
    return link.size() <= maxLinkLength ? Result::Made : Result::TooLong;
}

}  // namespace tarnwick::replay

#endif
