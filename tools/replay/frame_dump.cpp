#include "replay/frame_dump.h"

#if TARNWICK_REPLAY_PNG
#include <png.h>
#endif

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/standard_colours.h"

namespace replay {

using namespace tarnwick;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool fail(const std::string& path, std::string& error) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::string frameFileStem(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRId64, frame);
    return dir + "/" + name;
}

bool writeAttributeFile(const std::string& path, const Page& page, std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail(path, error);
    if (std::fwrite(page.data(), 1, page.size(), file.get()) != page.size()) return fail(path, error);
    if (std::fclose(file.release()) != 0) return fail(path, error);
    return true;
}

#if TARNWICK_REPLAY_PNG
bool writePagePng(const std::string& path, const Page& page, const Palette& palette,
                  std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail(path, error);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot write " + path + ": out of memory";
        return false;
    }
    std::unique_ptr<png_byte[]> row(new png_byte[pageWidth * 3]);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + path + ": PNG encoding failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, pageWidth, pageHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            const uint32_t rgb = standardColours[palette[page[pixelIndex(x, y)] & 15]];
            row[x * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.get());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file.release()) != 0) return fail(path, error);
    return true;
}
#endif

}  // namespace replay
