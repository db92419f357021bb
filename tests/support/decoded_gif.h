#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::testing {

// An animated GIF as giflib reads it (DGifSlurp), for tests of what the
// replay tool writes.
struct DecodedGif {
    struct Image {
        int left = 0, top = 0, width = 0, height = 0;
        int delay = -1;  // hundredths of a second; -1 without a control block
        int disposal = -1;
        std::vector<uint32_t> localColours;  // 0xRRGGBB; empty without a local table
        std::vector<uint8_t> pixels;         // colour indices, rows from the top
    };

    int width = 0, height = 0;
    std::vector<uint32_t> globalColours;
    bool loopsForever = false;  // a NETSCAPE2.0 extension with a count of 0
    std::vector<Image> images;

    int totalDelay() const;
    // What is on view after each image, a colour per pixel, the images
    // laid over each other in order as their disposal "leave in place"
    // says.
    std::vector<std::vector<uint32_t>> composed() const;
};

// False with giflib's reason when path is not a GIF giflib reads whole.
bool decodeGif(const std::string& path, DecodedGif& gif, std::string& error);

}  // namespace tarnwick::testing
