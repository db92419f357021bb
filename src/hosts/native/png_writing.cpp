/*
 * Streams an RGB picture to a PNG through libpng, asking the caller for one row at a time. The
 * stream version does the encoding; the AtomicFile version wraps it, drops the file on failure and
 * words the error.
 */
#include "hosts/native/png_writing.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "hosts/shared/printable_text.h"

namespace tarnwick {

namespace {

// libpng needs an error handler that does not return; this one jumps to the setjmp in writeRgbPng.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

}  // namespace

bool writeRgbPng(std::FILE* file, int width, int height, const RgbRow& rowOf) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a jump back skips no destructor and the return frees it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng jumps back here on an error, a failed write included.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        rowOf(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool writeRgbPng(AtomicFile& file, const std::string& path, int width, int height, const RgbRow& rowOf,
                 std::string& error) {
    // Cleared so that an older errno is not reported; a failure that sets none becomes EIO.
    errno = 0;
    if (writeRgbPng(file.stream(), width, height, rowOf)) return true;
    // Taken before discard, whose own calls may change errno.
    const int code = errno != 0 ? errno : EIO;
    file.discard();
    error = "cannot write " + printable(path) + ": " + std::strerror(code);
    return false;
}

}  // namespace tarnwick
