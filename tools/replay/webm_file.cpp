#include "replay/webm_file.h"

#include <cstring>

namespace tarnwick::replay {

namespace {

// The element ids used (Matroska's, as WebM takes them).
enum : uint32_t {
    ebmlId = 0x1A45DFA3,
    ebmlVersion = 0x4286,
    ebmlReadVersion = 0x42F7,
    ebmlMaxIdLength = 0x42F2,
    ebmlMaxSizeLength = 0x42F3,
    docType = 0x4282,
    docTypeVersion = 0x4287,
    docTypeReadVersion = 0x4285,
    segmentId = 0x18538067,
    infoId = 0x1549A966,
    timecodeScale = 0x2AD7B1,
    durationId = 0x4489,
    muxingApp = 0x4D80,
    writingApp = 0x5741,
    tracksId = 0x1654AE6B,
    trackEntry = 0xAE,
    trackNumber = 0xD7,
    trackUid = 0x73C5,
    trackType = 0x83,
    flagLacing = 0x9C,
    codecId = 0x86,
    defaultDuration = 0x23E383,
    videoId = 0xE0,
    pixelWidth = 0xB0,
    pixelHeight = 0xBA,
    colourId = 0x55B0,
    matrixCoefficients = 0x55B1,
    colourRange = 0x55B9,
    transferCharacteristics = 0x55BA,
    colourPrimaries = 0x55BB,
    cuesId = 0x1C53BB6B,
    cuePoint = 0xBB,
    cueTime = 0xB3,
    cueTrackPositions = 0xB7,
    cueTrack = 0xF7,
    cueClusterPosition = 0xF1,
    clusterId = 0x1F43B675,
    clusterTimecode = 0xE7,
    simpleBlock = 0xA3,
};

constexpr int64_t nanosecondsPerTick = 1000000;  // the timecode scale: 1 ms

void putId(std::string& out, uint32_t id) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        if ((id >> shift) != 0) out += static_cast<char>(id >> shift & 0xFF);
    }
}

// An element's size as an EBML variable-length number, in as few bytes as
// hold it (all ones in a length is reserved for "unknown").
void putSize(std::string& out, uint64_t size) {
    int length = 1;
    while (length < 8 && size >= (uint64_t{1} << (7 * length)) - 1) ++length;
    for (int i = length - 1; i >= 0; --i) {
        uint8_t byte = static_cast<uint8_t>(size >> (8 * i));
        if (i == length - 1) byte |= static_cast<uint8_t>(0x80 >> (length - 1));
        out += static_cast<char>(byte);
    }
}

void putBytes(std::string& out, uint32_t id, std::string_view payload) {
    putId(out, id);
    putSize(out, payload.size());
    out += payload;
}

// An unsigned integer in `width` bytes, or in as few as hold it when width
// is 0.
void putUint(std::string& out, uint32_t id, uint64_t value, int width = 0) {
    if (width == 0) {
        width = 1;
        while (width < 8 && (value >> (8 * width)) != 0) ++width;
    }
    std::string payload;
    for (int i = width - 1; i >= 0; --i) payload += static_cast<char>(value >> (8 * i) & 0xFF);
    putBytes(out, id, payload);
}

void putFloat(std::string& out, uint32_t id, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);  // the IEEE 754 double, big-endian as every number is
    putUint(out, id, bits, 8);
}

std::string header() {
    std::string body;
    putUint(body, ebmlVersion, 1);
    putUint(body, ebmlReadVersion, 1);
    putUint(body, ebmlMaxIdLength, 4);
    putUint(body, ebmlMaxSizeLength, 8);
    putBytes(body, docType, "webm");
    putUint(body, docTypeVersion, 4);
    putUint(body, docTypeReadVersion, 2);
    std::string out;
    putBytes(out, ebmlId, body);
    return out;
}

}  // namespace

int64_t WebmFile::timeOf(int64_t index) const {
    // Rounded to the nearest tick; the track's default duration keeps the
    // exact rate.
    const int64_t rate = track_.framesPerSecond;
    return (index * 1000 * 2 + rate) / (2 * rate);
}

void WebmFile::addFrame(int64_t index, bool key, std::string_view data) {
    const int64_t time = timeOf(index);
    if (key || clusters_.empty()) clusters_.push_back({time, {}});
    Cluster& cluster = clusters_.back();
    std::string block;
    block += static_cast<char>(0x81);  // track 1
    const int64_t offset = time - cluster.time;
    block += static_cast<char>(offset >> 8 & 0xFF);
    block += static_cast<char>(offset & 0xFF);
    block += static_cast<char>(key ? 0x80 : 0x00);
    putId(cluster.blocks, simpleBlock);
    putSize(cluster.blocks, block.size() + data.size());
    cluster.blocks += block;
    cluster.blocks += data;
}

std::string WebmFile::info(int64_t frames) const {
    std::string body;
    putUint(body, timecodeScale, nanosecondsPerTick);
    putFloat(body, durationId, static_cast<double>(frames) * 1000.0 / track_.framesPerSecond);
    putBytes(body, muxingApp, track_.writingApp);
    putBytes(body, writingApp, track_.writingApp);
    std::string info;
    putBytes(info, infoId, body);
    return info;
}

std::string WebmFile::tracks() const {
    // Red, green and blue as they are (the identity matrix, full range,
    // sRGB), which is how the encoder was told to store them.
    std::string colour;
    putUint(colour, matrixCoefficients, 0);
    putUint(colour, colourRange, 2);
    putUint(colour, transferCharacteristics, 13);
    putUint(colour, colourPrimaries, 1);
    std::string video;
    putUint(video, pixelWidth, static_cast<uint64_t>(track_.width));
    putUint(video, pixelHeight, static_cast<uint64_t>(track_.height));
    putBytes(video, colourId, colour);
    std::string entry;
    putUint(entry, trackNumber, 1);
    putUint(entry, trackUid, 1);
    putUint(entry, trackType, 1);  // video
    putUint(entry, flagLacing, 0);
    putBytes(entry, codecId, "V_VP9");
    putUint(entry, defaultDuration,
            static_cast<uint64_t>((1000000000 + track_.framesPerSecond / 2) / track_.framesPerSecond));
    putBytes(entry, videoId, video);
    std::string body;
    putBytes(body, trackEntry, entry);
    std::string tracks;
    putBytes(tracks, tracksId, body);
    return tracks;
}

std::string WebmFile::cues(const std::vector<uint64_t>& positions) const {
    std::string body;
    for (size_t i = 0; i < clusters_.size(); ++i) {
        std::string position;
        putUint(position, cueTrack, 1);
        putUint(position, cueClusterPosition, positions[i], 8);
        std::string point;
        putUint(point, cueTime, static_cast<uint64_t>(clusters_[i].time));
        putBytes(point, cueTrackPositions, position);
        putBytes(body, cuePoint, point);
    }
    std::string cues;
    putBytes(cues, cuesId, body);
    return cues;
}

bool WebmFile::writeTo(int64_t frames, const std::function<bool(std::string_view)>& write) const {
    const std::string info = this->info(frames);
    const std::string tracks = this->tracks();
    // The cues come before the clusters, so that a player finds them
    // without seeking to the end.
    std::vector<std::string> clusterHeads;
    uint64_t clustersSize = 0;
    for (const Cluster& cluster : clusters_) {
        std::string timecode;
        putUint(timecode, clusterTimecode, static_cast<uint64_t>(cluster.time));
        std::string head;
        putId(head, clusterId);
        putSize(head, timecode.size() + cluster.blocks.size());
        head += timecode;
        clustersSize += head.size() + cluster.blocks.size();
        clusterHeads.push_back(std::move(head));
    }
    // The positions are in a fixed 8 bytes, so the cues' size is known
    // before the positions are: they are made once to measure, then again.
    std::vector<uint64_t> positions(clusters_.size(), 0);
    // Positions count from the start of the segment's data.
    uint64_t position = info.size() + tracks.size() + cues(positions).size();
    for (size_t i = 0; i < clusters_.size(); ++i) {
        positions[i] = position;
        position += clusterHeads[i].size() + clusters_[i].blocks.size();
    }
    const std::string cueElement = cues(positions);
    std::string segment;
    putId(segment, segmentId);
    putSize(segment, info.size() + tracks.size() + cueElement.size() + clustersSize);
    if (!write(header()) || !write(segment) || !write(info) || !write(tracks) || !write(cueElement)) return false;
    for (size_t i = 0; i < clusters_.size(); ++i) {
        if (!write(clusterHeads[i]) || !write(clusters_[i].blocks)) return false;
    }
    return true;
}

}  // namespace tarnwick::replay
