#include "replay/frame_dump.h"

#include <cinttypes>
#include <cstdio>

#include "hosts/native/atomic_file.h"
#if TARNWICK_REPLAY_PNG
#include "hosts/native/page_png.h"
#else
#include <array>

#include "hosts/shared/page_colours.h"
#endif

namespace tarnwick::replay {

std::string frameFileStem(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRId64, frame);
    return dir + "/" + name;
}

// A dump of thousands of frames would wait for the disk at every file:
// the tool syncs them all once, at the end.
bool writeFrame(const std::string& stem, const Page& page, const Palette& palette, std::string& error) {
    AtomicFile attributes;
    if (!attributes.open(stem + ".attr", error, AtomicFile::Sync::ByCaller)) return false;
    if (!attributes.write(page.data(), page.size())) {
        return attributes.commit(AtomicFile::Placement::Replace, error);  // refused, with the reason
    }
#if TARNWICK_REPLAY_PNG
    AtomicFile picture;
    if (!openPagePng(picture, stem + ".png", page, palette, AtomicFile::Sync::ByCaller, error)) return false;
    return AtomicFile::commitBoth(attributes, picture, error);
#else
    // No PNG: the colours the attributes show instead, 16 of 0xRRGGBB as
    // three bytes each, which the page's "Save video" draws the frame in.
    const AttributeColours colours = attributeColours(palette);
    std::array<uint8_t, attributeCount * 3> bytes{};
    for (int a = 0; a < attributeCount; ++a) {
        bytes[a * 3] = static_cast<uint8_t>(colours[a] >> 16);
        bytes[a * 3 + 1] = static_cast<uint8_t>(colours[a] >> 8);
        bytes[a * 3 + 2] = static_cast<uint8_t>(colours[a]);
    }
    AtomicFile colourFile;
    if (!colourFile.open(stem + ".colours", error, AtomicFile::Sync::ByCaller)) return false;
    if (!colourFile.write(bytes.data(), bytes.size())) return colourFile.commit(AtomicFile::Placement::Replace, error);
    // One after the other: the browser's in-memory files have no child
    // process to place them as one, and no crash to survive.
    return colourFile.commit(AtomicFile::Placement::Replace, error) &&
           attributes.commit(AtomicFile::Placement::Replace, error);
#endif
}

bool syncFrames(const std::string& dir, std::string& error) { return syncFileSystem(dir, error); }

}  // namespace tarnwick::replay
