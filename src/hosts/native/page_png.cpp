/*
 * Encodes a page of colour indices as an RGB PNG, row by row, and puts it in an AtomicFile.
 * openPagePng opens the file and lets writePagePng fill its stream; when that fails it discards
 * the file and sets error.
 */
#include "hosts/native/page_png.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "hosts/shared/page_colours.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick {

bool writePagePng(std::FILE* file, const Page& page, const Palette& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::array<png_byte, pageWidth * 3> row{};
    // libpng jumps back here on an error, a failed write included.
    if (setjmp(png_jmpbuf(png))) {
        // Neither png nor info changes between the setjmp and the jump, so both still hold their
        // values here.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, pageWidth, pageHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const AttributeColours colours = attributeColours(palette);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            // The mask keeps the index in 0 to 15. An rgb of 0x55FF00 gives the bytes 55, FF and
            // 00 in hex.
            const uint32_t rgb = colours[page[pixelIndex(x, y)] & 15];
            row[x * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes, so a full disk can show only at this flush.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool openPagePng(AtomicFile& file, const std::string& path, const Page& page, const Palette& palette,
                 AtomicFile::Sync sync, std::string& error) {
    if (!file.open(path, error, sync)) return false;
    // Cleared so that an older errno is not reported; a failure that sets none becomes EIO.
    errno = 0;
    if (writePagePng(file.stream(), page, palette)) return true;
    const int code = errno != 0 ? errno : EIO;
    file.discard();
    error = "cannot write " + printable(path) + ": " + std::strerror(code);
    return false;
}

}  // namespace tarnwick
