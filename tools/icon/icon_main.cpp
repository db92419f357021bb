// tarnwick-icon IN.png LEFT TOP SIDE OUT.png SIZE
//
// Cuts the SIDE x SIDE square at (LEFT, TOP) out of a frame the replay tool
// dumped and scales it to SIZE x SIZE with nearest-neighbour, so the icon is
// the renderer's own pixels at every size. A build step, never installed.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/native/atomic_file.h"
#include "hosts/native/png_writing.h"

namespace {

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<png_byte> pixels;  // 3 bytes a pixel, rows from the top
};

// Gives true only for a PNG of 8-bit RGB that was read whole. On false the image may already have
// its width and height set, so it must not be used.
bool readRgb(const char* path, Rgb& image) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in any libpng call below jumps back here, so this one block cleans up after a
    // failed allocation and a failed read alike. The test of info comes first because png_jmpbuf
    // needs a png that exists.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Rows are read as 3 bytes a pixel with no conversion, so any other format is refused; its
    // rows would not fit the buffer.
    const bool rgb8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    if (rgb8) {
        image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3], nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rgb8;
}

// Text that does not start with a number gives 0, which main refuses for SIDE and SIZE.
int number(const char* text) { return std::atoi(text); }

}  // namespace

// Exits with 2 for wrong arguments and 1 when reading or writing fails.
int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: tarnwick-icon IN.png LEFT TOP SIDE OUT.png SIZE\n");
        return 2;
    }
    const int left = number(argv[2]), top = number(argv[3]), side = number(argv[4]), size = number(argv[6]);
    Rgb frame;
    if (!readRgb(argv[1], frame)) {
        std::fprintf(stderr, "tarnwick-icon: cannot read %s as an RGB PNG\n", argv[1]);
        return 1;
    }
    // The square may touch the right and bottom edges: its last column is left + side - 1.
    if (side < 1 || size < 1 || left < 0 || top < 0 || left + side > frame.width || top + side > frame.height) {
        std::fprintf(stderr, "tarnwick-icon: the square does not lie on the frame\n");
        return 2;
    }
    Rgb icon;
    icon.width = icon.height = size;
    icon.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
    const auto pixel = [](Rgb& image, int x, int y) {
        return &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    };
    for (int y = 0; y < size; ++y) {
        // A side of 2 scaled to 4 takes source columns 0, 0, 1, 1: (2 * x + 1) * 2 / 8, rounded
        // down. The last x gives less than side, so the reads stay inside the square checked
        // above.
        for (int x = 0; x < size; ++x) {
            // The source pixel under the centre of the icon pixel.
            const png_byte* from =
                pixel(frame, left + (2 * x + 1) * side / (2 * size), top + (2 * y + 1) * side / (2 * size));
            png_byte* to = pixel(icon, x, y);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    tarnwick::AtomicFile out;
    std::string error;
    const auto rowOf = [&icon](int y, uint8_t* row) {
        std::copy_n(&icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(icon.width) * 3],
                    static_cast<size_t>(icon.width) * 3, row);
    };
    // The steps run in this order and stop at the first to fail, so the file is committed only
    // once the whole PNG is written, and error tells of the step that failed.
    if (!out.open(argv[5], error) || !tarnwick::writeRgbPng(out, argv[5], icon.width, icon.height, rowOf, error) ||
        !out.commit(tarnwick::AtomicFile::Placement::Replace, error)) {
        std::fprintf(stderr, "tarnwick-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
