#include "replay/frame_dump.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "hosts/common/atomic_file.h"
#if TARNWICK_REPLAY_PNG
#include "hosts/common/page_png.h"
#endif

namespace replay {

using namespace tarnwick;

std::string frameFileStem(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRId64, frame);
    return dir + "/" + name;
}

bool writeAttributeFile(const std::string& path, const Page& page, std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) return false;
    file.write(page.data(), page.size());
    return file.commit(AtomicFile::Placement::Replace, error);
}

#if TARNWICK_REPLAY_PNG
bool writePagePng(const std::string& path, const Page& page, const Palette& palette,
                  std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) return false;
    errno = 0;
    if (!tarnwick::writePagePng(file.stream(), page, palette)) {
        const int code = errno != 0 ? errno : EIO;
        file.discard();
        error = "cannot write " + path + ": " + std::strerror(code);
        return false;
    }
    return file.commit(AtomicFile::Placement::Replace, error);
}
#endif

}  // namespace replay
