#include "hosts/shared/page_colours.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

TEST(PageColours, EachAttributeShowsItsPaletteColour) {
    Palette palette{};
    palette[0] = 6;         // brown
    palette[13] = 9;        // light blue
    palette[15] = 16 + 14;  // only the low four bits count: yellow
    const AttributeColours colours = attributeColours(palette);
    EXPECT_EQ(colours[0], 0xAA5500u);
    EXPECT_EQ(colours[13], 0x5555FFu);
    EXPECT_EQ(colours[15], 0xFFFF55u);
    EXPECT_EQ(colours[1], 0x000000u);
}

TEST(ShownPicture, DiffersUntilTakenAndAgainWhenThePageOrThePaletteChanges) {
    auto display = std::make_unique<RasterDisplay>();
    display->setMode();
    ShownPicture shown;
    EXPECT_TRUE(shown.differsFrom(*display));  // nothing on view yet
    shown.take(*display);
    EXPECT_FALSE(shown.differsFrom(*display));

    display->setPalette(3, 12);
    EXPECT_TRUE(shown.differsFrom(*display));
    shown.take(*display);
    EXPECT_EQ(shown.palette()[3], 12);

    // Drawing on the hidden page changes nothing on view.
    display->setPages(1, 0);
    display->drawing()[pixelIndex(5, 5)] = 9;
    EXPECT_FALSE(shown.differsFrom(*display));
    display->setPages(0, 1);
    EXPECT_TRUE(shown.differsFrom(*display));
    shown.take(*display);
    EXPECT_EQ(shown.page()[pixelIndex(5, 5)], 9);
}

}  // namespace
}  // namespace tarnwick
