/*
 * Checks a back button made of an arrow image and a title label, from its layout and tinting to
 * its touch handling. The arrow is looked up as a bundle resource while the button is built, so a
 * test that wants artwork must install it first. Without artwork the button still works, and its
 * title moves left by the missing image's width. Later colour changes go through the button's
 * setters and are read back from its two subviews.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVBackButton.h"
#include "store/AppConstants.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ZVBackButtonTest : public DrivloTest {
protected:
    // An opaque 12 x 20 arrow as the application's "back.png".
    void installArrow() {
        const auto folder = home() / "Resources";
        std::filesystem::create_directories(folder);
        auto png = encodePNG(12, 20, std::vector<std::uint32_t>(12 * 20, packPremultiplied(0, 0, 0, 255)));
        ASSERT_TRUE(png);
        ASSERT_TRUE(NSFileManager::createFileAtPath((folder / "back.png").string(), *png));
        Bundle::setResourceDirectory(folder.string());
    }
    static RGBA8 rgba(const std::shared_ptr<UIColor>& color) {
        // Adding 0.5 before the cast rounds to the nearest step, because the cast itself cuts off
        // the fraction: 0.5 * 255 = 127.5 becomes 128. The input must lie between 0 and 1.
        auto channel = [](double v) { return static_cast<std::uint8_t>(v * 255 + 0.5); };
        return {channel(color->red()), channel(color->green()), channel(color->blue()), channel(color->alpha())};
    }
};

TEST_F(ZVBackButtonTest, PlacesTheArrowAndTitleInTheThemeColour) {
    installArrow();
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 0, 80, 44), "Back");

    auto arrow = button->backImageView();
    EXPECT_EQ(arrow->superview(), button);
    // The arrow keeps its image size, begins 20 points in and is centred vertically: (44 - 20) / 2
    // = 12.
    EXPECT_EQ(arrow->frame(), CGRectMake(20, 12, 12, 20));
    // The installed artwork is black, so finding the theme colour here shows that the image itself
    // was recoloured.
    EXPECT_EQ(arrow->image()->pixelAt(5, 5), rgba(AppConstants::app_theme_color()));

    auto title = button->backBtnLbl();
    EXPECT_EQ(title->superview(), button);
    // The title starts 5 points after the arrow, at 20 + 12 + 5 = 37, and takes the rest of the
    // width, 80 - 37 = 43.
    EXPECT_EQ(title->frame(), CGRectMake(37, 0, 43, 44));
    EXPECT_EQ(title->text(), "Back");
    EXPECT_EQ(title->font()->fontName(), "Avenir-Medium");
    EXPECT_EQ(title->font()->pointSize(), 17);
    EXPECT_TRUE(title->textColor()->isEqual(AppConstants::app_theme_color()));

    button->setBackImgColor(UIColor::colorWithRed(1, 0, 0, 1));
    EXPECT_EQ(arrow->image()->pixelAt(5, 5), (RGBA8{255, 0, 0, 255}));
    button->setBackImgColor(UIColor::whiteColor());  // each tint starts from the arrow's own shape
    EXPECT_EQ(arrow->image()->pixelAt(5, 5), (RGBA8{255, 255, 255, 255}));
    button->setLabelColor(UIColor::whiteColor());
    EXPECT_TRUE(title->textColor()->isEqual(UIColor::whiteColor()));
}

TEST_F(ZVBackButtonTest, WithoutArtworkTheTitleStartsNextToTheEmptyArrow) {
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 0, 80, 44), "Back");
    EXPECT_EQ(button->backImageView()->image(), nullptr);
    // A missing image counts as zero width: the title starts at 20 + 0 + 5 = 25 and gets 80 - 25 =
    // 55.
    EXPECT_EQ(button->backBtnLbl()->frame(), CGRectMake(25, 0, 55, 44));
}

TEST_F(ZVBackButtonTest, ATapOnTheTitleReachesTheButton) {
    auto window = UIWindow::create(CGRectMake(0, 0, 390, 844));
    window->makeKeyAndVisible();
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 50, 80, 44), "Back");
    window->addSubview(button);
    int taps = 0;
    button->addTarget(UIControlEventTouchUpInside, [&](const std::shared_ptr<UIControl>&) { ++taps; });

    // The point is in window coordinates. It lies 22 points below the button's top, and x 60 is
    // within the title, which spans 25 to 80. The hit must still be the button, since a label that
    // took the touch would keep the action from firing.
    EXPECT_EQ(UITouchDriver::tap(window, CGPointMake(60, 72)), button);
    EXPECT_EQ(taps, 1);
}

}  // namespace
