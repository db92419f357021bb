#include "replay/frame_dump.h"

#include <cinttypes>
#include <cstdio>

#include "hosts/native/atomic_file.h"
#if TARNWICK_REPLAY_PNG
#include "hosts/native/page_png.h"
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
    (void)palette;
    return attributes.commit(AtomicFile::Placement::Replace, error);
#endif
}

bool syncFrames(const std::string& dir, std::string& error) { return syncFileSystem(dir, error); }

}  // namespace tarnwick::replay
