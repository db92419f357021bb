#include "replay/flight_gif.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/decoded_gif.h"
#include "support/temp_folder.h"

namespace tarnwick::replay {
namespace {

using tarnwick::testing::DecodedGif;

class FlightGifTest : public tarnwick::testing::TempFolderTest {
protected:
    // Writes the frames given (frame number, page, palette) as a GIF of
    // every-th frames ending at lastFrame, and reads it back.
    struct Shown {
        int64_t frame;
        const Page* page;
        Palette palette;
    };
    DecodedGif write(int every, int64_t lastFrame, const std::vector<Shown>& shown) {
        const std::string path = (dir / "flight.gif").string();
        FlightGif gif(every, lastFrame);
        std::string error;
        EXPECT_TRUE(gif.open(path, error)) << error;
        for (const Shown& s : shown) {
            EXPECT_TRUE(gif.takes(s.frame)) << s.frame;
            EXPECT_TRUE(gif.add(s.frame, *s.page, s.palette, error)) << error;
        }
        EXPECT_TRUE(gif.finish(error)) << error;
        DecodedGif decoded;
        EXPECT_TRUE(tarnwick::testing::decodeGif(path, decoded, error)) << error;
        return decoded;
    }

    static std::vector<uint32_t> through(const Page& page, const Palette& palette) {
        const tarnwick::AttributeColours colours = attributeColours(palette);
        std::vector<uint32_t> rgb;
        for (uint8_t attribute : page) rgb.push_back(colours[attribute]);
        return rgb;
    }

    static Palette identity() {
        Palette palette{};
        for (int a = 0; a < tarnwick::attributeCount; ++a) palette[a] = static_cast<uint8_t>(a);
        return palette;
    }
};

TEST_F(FlightGifTest, APaletteChangeRecoloursThroughALocalTableOnlyWhereColoursMove) {
    // Attribute 3 in a block, 15 on one pixel, 0 elsewhere.
    auto page = std::make_unique<Page>();
    for (int y = 5; y < 9; ++y)
        for (int x = 10; x < 20; ++x) (*page)[tarnwick::pixelIndex(x, y)] = 3;
    (*page)[tarnwick::pixelIndex(300, 150)] = 15;
    const Palette first = identity();
    Palette second = first;
    second[3] = 12;  // the block turns light red
    second[7] = 1;   // an attribute no pixel holds: nothing to redraw for it

    const DecodedGif gif = write(1, 3, {{1, page.get(), first}, {2, page.get(), second}, {3, page.get(), first}});
    ASSERT_EQ(gif.images.size(), 3u);
    const auto firstColours = attributeColours(first);
    const auto secondColours = attributeColours(second);
    EXPECT_EQ(gif.globalColours, std::vector<uint32_t>(firstColours.begin(), firstColours.end()));
    EXPECT_TRUE(gif.images[0].localColours.empty());
    EXPECT_EQ(gif.images[1].localColours, std::vector<uint32_t>(secondColours.begin(), secondColours.end()));
    EXPECT_TRUE(gif.images[2].localColours.empty());  // back to the global table
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gif.images[i].left, 10);
        EXPECT_EQ(gif.images[i].top, 5);
        EXPECT_EQ(gif.images[i].width, 10);
        EXPECT_EQ(gif.images[i].height, 4);
    }
    const auto pictures = gif.composed();
    EXPECT_TRUE(pictures[0] == through(*page, first));
    EXPECT_TRUE(pictures[1] == through(*page, second));
    EXPECT_TRUE(pictures[2] == through(*page, first));
}

TEST_F(FlightGifTest, AFrameThatChangesNoColourLengthensThePictureBefore) {
    auto page = std::make_unique<Page>();
    auto moved = std::make_unique<Page>();
    (*moved)[tarnwick::pixelIndex(319, 199)] = 9;
    Palette unusedChanged = identity();
    unusedChanged[9] = 4;  // no pixel of the first page is 9
    // Frame 2 shows the same colours as frame 1; frame 3 moves one pixel.
    const DecodedGif gif =
        write(1, 3, {{1, page.get(), identity()}, {2, page.get(), unusedChanged}, {3, moved.get(), identity()}});
    ASSERT_EQ(gif.images.size(), 2u);
    EXPECT_EQ(gif.images[0].delay, 3);  // frames 1 and 2: 3.33 hundredths
    EXPECT_EQ(gif.images[1].delay, 2);  // frame 3, the last: 1.67, then at least 2
    EXPECT_EQ(gif.images[1].left, 319);
    EXPECT_EQ(gif.images[1].top, 199);
    EXPECT_EQ(gif.images[1].width * gif.images[1].height, 1);
    EXPECT_EQ(gif.totalDelay(), 5);  // 3 frames: 5 hundredths
}

TEST_F(FlightGifTest, AStillLongerThanTheDelayFieldGoesOnInPicturesOfOnePixel) {
    // 100000 frames that never change: 166667 hundredths, more than the
    // 65535 a delay holds.
    auto page = std::make_unique<Page>();
    std::vector<Shown> shown;
    for (int64_t frame = 1; frame <= 100000; frame += 1000) shown.push_back({frame, page.get(), identity()});
    shown.push_back({100000, page.get(), identity()});
    const DecodedGif gif = write(1000, 100000, shown);
    ASSERT_EQ(gif.images.size(), 3u);
    EXPECT_EQ(gif.images[0].delay, 65535);
    EXPECT_EQ(gif.images[1].delay, 65535);
    EXPECT_EQ(gif.images[2].delay, 166667 - 2 * 65535);
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(gif.images[i].width * gif.images[i].height, 1);
    const auto pictures = gif.composed();
    EXPECT_TRUE(pictures[2] == pictures[0]);
}

}  // namespace
}  // namespace tarnwick::replay
