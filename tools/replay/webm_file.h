#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::replay {

// One VP9 video track in a WebM file, gathered in memory and written out
// whole once every frame is in, so that the header can give the duration
// and the cues ahead of the clusters, and the file needs no seeking: it can
// go to a pipe as well as to a file.
//
// Times are milliseconds (the timecode scale is 1 ms); each key frame
// starts a cluster, and each cluster has a cue.
class WebmFile {
public:
    struct Track {
        int width = 0;
        int height = 0;
        int framesPerSecond = 0;
        std::string writingApp;
    };

    explicit WebmFile(Track track) : track_(std::move(track)) {}

    // Adds the next frame, shown from frame index `index` (counted from 0).
    // A cluster's blocks lie within 32767 ms of its start, so key frames
    // must come at least that often.
    void addFrame(int64_t index, bool key, std::string_view data);
    // Writes the whole file through write, in pieces; false as soon as a
    // piece is refused.
    bool writeTo(int64_t frames, const std::function<bool(std::string_view)>& write) const;

private:
    struct Cluster {
        int64_t time = 0;  // ms
        std::string blocks;
    };

    int64_t timeOf(int64_t index) const;
    // The segment's elements before its clusters.
    std::string info(int64_t frames) const;
    std::string tracks() const;
    std::string cues(const std::vector<uint64_t>& positions) const;

    Track track_;
    std::vector<Cluster> clusters_;
};

}  // namespace tarnwick::replay
