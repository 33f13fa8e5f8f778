/*
 * The tests check that icons are drawn for image names, in the expected size and colour, and when
 * they stand in for image files. The first test judges a drawn icon by counting its opaque pixels
 * and those near the wanted colour, rather than by a stored picture. The second follows one name
 * through three stages: no image, a drawn icon once drawing is switched on, and a file from the
 * resource folder, which wins over the icon.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Bundle.h"
#include "platform/graphics/IconSet.h"
#include "platform/graphics/UIImage.h"
#include "tests/platform/graphics/ImageTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {

// How many pixels are mostly opaque and how many of them are near the colour.
struct Ink {
    int opaque = 0;
    int ofColour = 0;
};

Ink inkOf(const UIImage& image, std::uint32_t rgb) {
    Ink ink;
    // The colour is packed as 0xRRGGBB; each cast keeps the low eight bits, so 0x123456 gives
    // 0x12, 0x34 and 0x56.
    RGBA8 want{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
               static_cast<std::uint8_t>(rgb), 255};
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            RGBA8 p = image.pixelAt(x, y);
            // Soft glyph edges are mostly transparent and are left out of both counts.
            if (p.a < 200) continue;
            ++ink.opaque;
            // Each channel may be off by up to 23, so for white any value from 232 to 255 is near
            // enough.
            if (std::abs(p.r - want.r) < 24 && std::abs(p.g - want.g) < 24 && std::abs(p.b - want.b) < 24)
                ++ink.ofColour;
        }
    return ink;
}

class IconSetTest : public DrivloTest {};

}  // namespace

TEST_F(IconSetTest, ScreensImageNamesAreDrawnInTheirColourAndSize) {
    ASSERT_TRUE(IconSet::available()) << "the Material Design icons font (fonts-material-design-icons-iconfont) is missing";
    // Names as the screens write them: with or without extension and resolution suffix.
    for (const char* name : {"tripIcon.png", "tripIcon_mo", "history@2x.png", "u_email_backup.png", "rightArrow",
                             "tickIcon", "e_parking.png", "gas.png", "g_others.png", "auto_track_on", "red_marker.png",
                             "close_btn_white", "AppIcon", "h_pickup_truck"}) {
        auto icon = IconSet::iconForName(name);
        ASSERT_TRUE(icon) << name;
        auto image = IconSet::imageNamed(name, 2);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->size(), icon->size) << name;
        EXPECT_EQ(image->scale(), 2) << name;
        // On a badge the white pixels are the ones counted, not those in the icon's own colour.
        Ink ink = inkOf(*image, icon->badge ? 0xFFFFFF : icon->rgb);
        int area = image->pixelWidth() * image->pixelHeight();
        // A real glyph: some of the box, not all of it (a missing glyph draws nothing or a box).
        EXPECT_GT(ink.ofColour, area / 20) << name;
        // The opaque count takes in pixels of every colour, so the upper limit is kept to icons
        // without a badge.
        if (!icon->badge) {
            EXPECT_LT(ink.opaque, area * 3 / 4) << name;
        }
    }
    EXPECT_NE(IconSet::iconForName("tripIcon")->rgb, IconSet::iconForName("tripIcon_mo")->rgb);
    for (const char* name : {"", "nothing_like_this", "onboarding_bg.png", ".png"})
        EXPECT_FALSE(IconSet::iconForName(name)) << name;
}

TEST_F(IconSetTest, ImageNamedDrawsMissingImagesOnlyWhenAskedAndPrefersTheResourceFolder) {
    // Drawing has not been asked for yet, so a name without a file gives null although an icon
    // exists for it.
    EXPECT_EQ(UIImage::imageNamed("u_info.png"), nullptr);
    Bundle::setDrawsMissingImages(true);
    auto drawn = UIImage::imageNamed("u_info.png");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->size(), (CGSize{24, 24}));
    EXPECT_EQ(UIImage::imageNamed("no_such_image"), nullptr);

    auto folder = home() / "Resources";
    std::filesystem::create_directories(folder);
    // The file is 3 by 2 pixels, so its size alone tells it from the 24 by 24 icon.
    auto png = encodePngRGBA(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 255));
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before it is loaded.
    std::ofstream(folder / "u_info.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Bundle::setResourceDirectory(folder.string());
    // The same name gave the drawn icon a moment ago, so that earlier result must not hide the
    // file.
    EXPECT_EQ(UIImage::imageNamed("u_info.png")->size(), (CGSize{3, 2}));
}
