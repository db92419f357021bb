/*
 * Reads a GIF through giflib into plain vectors, then answers questions about the result.
 * decodeGif copies what it needs out of giflib's structures before closing the file, so a
 * DecodedGif holds no giflib memory. composed and totalDelay work on those copies alone and can be
 * called in either order once decoding has succeeded.
 */
#include "support/decoded_gif.h"

#include <gif_lib.h>

#include <cstring>

namespace tarnwick::testing {

namespace {

std::vector<uint32_t> colours(const ColorMapObject* map) {
    std::vector<uint32_t> rgb;
    if (!map) return rgb;
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        // Each channel is widened before its shift: red 0x12, green 0x34 and blue 0x56 give
        // 0x123456.
        rgb.push_back(uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
    }
    return rgb;
}

}  // namespace

int DecodedGif::totalDelay() const {
    int total = 0;
    for (const Image& image : images) total += image.delay;
    return total;
}

std::vector<std::vector<uint32_t>> DecodedGif::composed() const {
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<uint32_t> canvas(static_cast<size_t>(width) * height, 0);
    for (const Image& image : images) {
        const std::vector<uint32_t>& table = image.localColours.empty() ? globalColours : image.localColours;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t index = image.pixels[static_cast<size_t>(y) * image.width + x];
                // An index past the table's end gets 0xDEADBEEF, which no table entry can equal
                // because colours() leaves the top byte zero.
                canvas[static_cast<size_t>(image.top + y) * width + image.left + x] =
                    index < table.size() ? table[index] : 0xDEADBEEF;
            }
        }
        // This copies the whole canvas, which carries on into the next image, so pixels outside
        // that image keep their earlier colours.
        pictures.push_back(canvas);
    }
    return pictures;
}

bool decodeGif(const std::string& path, DecodedGif& gif, std::string& error) {
    int code = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &code);
    if (!file) {
        error = GifErrorString(code);
        return false;
    }
    if (DGifSlurp(file) != GIF_OK) {
        // The reason is read before the close, which frees file.
        error = GifErrorString(file->Error);
        DGifCloseFile(file, &code);
        return false;
    }
    // Resetting only after a successful read drops images left from an earlier decode, while a
    // failed one leaves gif as it was.
    gif = DecodedGif{};
    gif.width = file->SWidth;
    gif.height = file->SHeight;
    gif.globalColours = colours(file->SColorMap);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        DecodedGif::Image image;
        image.left = saved.ImageDesc.Left;
        image.top = saved.ImageDesc.Top;
        image.width = saved.ImageDesc.Width;
        image.height = saved.ImageDesc.Height;
        image.localColours = colours(saved.ImageDesc.ColorMap);
        image.pixels.assign(saved.RasterBits, saved.RasterBits + static_cast<size_t>(image.width) * image.height);
        GraphicsControlBlock control{};
        // Without a control block, delay and disposal keep their -1.
        if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) {
            image.delay = control.DelayTime;
            image.disposal = control.DisposalMode;
        }
        // The loop count rides in the block after the application's name.
        for (int b = 0; b + 1 < saved.ExtensionBlockCount; ++b) {
            const ExtensionBlock& name = saved.ExtensionBlocks[b];
            const ExtensionBlock& data = saved.ExtensionBlocks[b + 1];
            // The name must be followed directly by a three-byte block: 1, then a two-byte count.
            // Only a count of 0 sets the flag.
            if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
                std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
                data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
                gif.loopsForever = true;
            }
        }
        gif.images.push_back(std::move(image));
    }
    DGifCloseFile(file, &code);
    return true;
}

}  // namespace tarnwick::testing
