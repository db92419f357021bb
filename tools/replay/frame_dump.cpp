#include "replay/frame_dump.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "hosts/native/atomic_file.h"
#include "hosts/shared/printable_text.h"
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
    const std::string picturePath = stem + ".png";
    if (!picture.open(picturePath, error, AtomicFile::Sync::ByCaller)) return false;
    errno = 0;
    if (!writePagePng(picture.stream(), page, palette)) {
        error = "cannot write " + printable(picturePath) + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    return AtomicFile::commitBoth(attributes, picture, error);
#else
    (void)palette;
    return attributes.commit(AtomicFile::Placement::Replace, error);
#endif
}

bool syncFrames(const std::string& dir, std::string& error) { return syncFileSystem(dir, error); }

}  // namespace tarnwick::replay
