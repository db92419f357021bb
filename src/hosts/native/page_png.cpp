/*
 * Turns a page of colour numbers into RGB through a function that fills one row per call, and
 * hands that to the PNG writer for either an open stream or an AtomicFile left uncommitted.
 */
#include "hosts/native/page_png.h"

#include "hosts/native/png_writing.h"
#include "hosts/shared/page_colours.h"

namespace tarnwick {

namespace {

// The colours are worked out once and kept in the returned function, but the page is held by
// reference, so it must outlive that function.
RgbRow pageRows(const Page& page, const Palette& palette) {
    return [&page, colours = attributeColours(palette)](int y, uint8_t* row) {
        for (int x = 0; x < pageWidth; ++x) {
            // Only the low four bits choose the colour: 0x1F reads entry 15.
            const uint32_t rgb = colours[page[pixelIndex(x, y)] & 15];
            // Red goes first: 0xAA5500 becomes the bytes AA, 55, 00.
            row[x * 3 + 0] = static_cast<uint8_t>(rgb >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(rgb);
        }
    };
}

}  // namespace

bool writePagePng(std::FILE* file, const Page& page, const Palette& palette) {
    return writeRgbPng(file, pageWidth, pageHeight, pageRows(page, palette));
}

bool openPagePng(AtomicFile& file, const std::string& path, const Page& page, const Palette& palette,
                 AtomicFile::Sync sync, std::string& error) {
    // A failed open skips the writing, so error keeps the reason open gave.
    return file.open(path, error, sync) &&
           writeRgbPng(file, path, pageWidth, pageHeight, pageRows(page, palette), error);
}

}  // namespace tarnwick
