/*
 * Decodes PNG bytes through libpng's simplified API into a local buffer, and fills the caller's
 * picture only after the whole decode has succeeded.
 */
#include "hosts/native/png_reading.h"

#include <png.h>

#include <utility>

namespace tarnwick {

bool readPngBytes(const uint8_t* bytes, size_t size, RgbaPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE follows the format, so that is set first: 10 x 5 in RGBA takes 200 bytes.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = std::move(pixels);
    return true;
}

}  // namespace tarnwick
