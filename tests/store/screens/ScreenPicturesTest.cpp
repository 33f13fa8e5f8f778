/*
 * Builds a tab bar around the navigation stack, renders the window and checks the pictures by
 * looking for dark pixels where text should or should not be. SetUp puts root_ under the Settings
 * tab and makes the tab bar the window's root. Tests then open screens, lay the window out and
 * call render, which returns the picture at scale 1 so that window points and pixels coincide.
 * hasInk reads that picture through rectangles converted to window coordinates.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/controls/ZVBackButton.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "store/screens/TextLogView.h"
#include "tests/store/screens/BackupScreensFixture.h"

namespace {

// Whether some pixel in the rectangle (points, drawn at scale 1) is dark.
bool hasInk(const UIImage& image, CGRect rect) {
    // Edges are cut to whole pixels, and the right and bottom ones are left out. A rectangle from
    // x 10.5 with width 20 ends at 30.5, so columns 10 to 29 are read. An empty rectangle reads
    // nothing and gives false.
    for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(CGRectGetMaxY(rect)); ++y)
        for (int x = static_cast<int>(rect.origin.x); x < static_cast<int>(CGRectGetMaxX(rect)); ++x) {
            RGBA8 p = image.pixelAt(x, y);
            // All three channels must be low and the pixel nearly opaque. A dark grey of 90, 90,
            // 90 counts, while pure blue does not because its blue channel is 255.
            if (p.a > 200 && p.r < 100 && p.g < 100 && p.b < 100) return true;
        }
    return false;
}

// The backup screens in the settings tab of the application's tab bar, as a
// person sees them: the bars with their titles, buttons, icons and accessories.
class ScreenPicturesTest : public BackupScreensTest {
protected:
    void SetUp() override {
        BackupScreensTest::SetUp();
        Bundle::setDrawsMissingImages(true);
        tabs_ = std::make_shared<UITabBarController>();
        std::vector<std::shared_ptr<UIViewController>> screens;
        const std::pair<const char*, const char*> tabs[] = {
            {"Trip", "tripIcon"}, {"All Trips", "history"}, {"", ""}, {"Reports", "report"}, {"Settings", "settings"}};
        for (const auto& [title, image] : tabs) {
            // Only the Settings tab holds real content, the stack the base fixture made; the other
            // tabs get bare controllers so that the bar has its full row of items.
            auto screen = std::string(title) == "Settings" ? std::static_pointer_cast<UIViewController>(root_)
                                                           : std::make_shared<UIViewController>();
            screen->tabBarItem()->setTitle(title);
            // A tab listed without an image name is disabled instead of being given icons. For the
            // others the selected icon is the same name with "_mo" added, such as
            // "history_mo.png".
            if (*image) {
                screen->tabBarItem()->setImage(UIImage::imageNamed(std::string(image) + ".png"));
                screen->tabBarItem()->setSelectedImage(UIImage::imageNamed(std::string(image) + "_mo.png"));
            } else {
                screen->tabBarItem()->setEnabled(false);
            }
            screens.push_back(screen);
        }
        root_->viewControllers().front()->setTitle("Settings");
        tabs_->setViewControllers(screens);
        // Tabs count from zero, so 4 is the fifth entry, Settings. It is selected after the
        // controllers are set, since the index refers to that list.
        tabs_->setSelectedIndex(4);
        // The tab bar takes the place of the plain navigation stack as the window's root; root_
        // now lives inside it.
        setRoot(tabs_);
    }
    void TearDown() override {
        // The tab bar also owns the navigation stack, so this reference is dropped before the base
        // teardown lets go of root_.
        tabs_.reset();
        BackupScreensTest::TearDown();
    }
    // The picture for a person to look at, and one at scale 1 to check.
    std::shared_ptr<UIImage> render() {
        // Layout that is still pending is done first, so the picture shows the views in their
        // final places.
        window()->layoutIfNeeded();
        screen::render();
        return ViewRenderer::renderViewToImage(window(), 1);
    }

    std::shared_ptr<UITabBarController> tabs_;
};

TEST_F(ScreenPicturesTest, BackupListInTheSettingsTab) {
    openList();
    // The bar's title and buttons get their frames during layout, and the rectangles below are
    // taken from those frames.
    window()->layoutIfNeeded();
    const auto& bar = root_->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Backup / Restore");
    // The screen's own back button stands in the bar, in place of the standard one.
    auto back = std::dynamic_pointer_cast<ZVBackButton>(list_->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->superview(), bar);
    EXPECT_EQ(bar->backButton(), nullptr);
    auto image = render();
    ASSERT_NE(image, nullptr);
    // Converting to a null view gives window coordinates. At scale 1 these are the pixel
    // coordinates of the picture, so the rectangle can go to hasInk unchanged.
    CGRect title = bar->titleLabel()->convertRect(bar->titleLabel()->bounds(), nullptr);
    EXPECT_TRUE(hasInk(*image, title));

    // Its back button, tapped where it shows, goes back to the settings root.
    CGRect backRect = back->convertRect(back->bounds(), nullptr);
    // The tap is aimed at a point in the window and not at the button object, so the button must
    // really be reachable at its centre.
    UITouchDriver::tap(window(), CGPointMake(CGRectGetMidX(backRect), CGRectGetMidY(backRect)));
    settle();
    EXPECT_EQ(top(), root_->viewControllers().front());
}

TEST_F(ScreenPicturesTest, EmailBackupPushedFromTheList) {
    openList();
    // The arguments are row, then section: this is the first row of the first section.
    ASSERT_TRUE(UITouchDriver::tapRow(list_->tableView, NSIndexPath::indexPathForRow(0, 0)));
    settle();
    ASSERT_NE(std::dynamic_pointer_cast<EmailBackupViewCtrl>(top()), nullptr);
    window()->layoutIfNeeded();
    EXPECT_EQ(root_->navigationBar()->titleLabel()->text(), "Email Backup");
    EXPECT_NE(render(), nullptr);
}

TEST_F(ScreenPicturesTest, LogPageKeepsItsTextInsideTheTextView) {
    // The unnamed stream closes at the end of this statement, so all 80 lines are in the file
    // before the page is created.
    std::ofstream(Container::documentDirectory() / "Log.txt") << [] {
        std::string text;
        for (int i = 1; i <= 80; ++i) text += "15-Mar-2024 08:00 line " + std::to_string(i) + " of the log\n";
        return text;
    }();
    auto page = TextLogView::initWithFrame(window()->bounds());
    window()->addSubview(page);
    settle();
    auto image = render();
    ASSERT_NE(image, nullptr);
    std::shared_ptr<UITextView> textView;
    for (const auto& view : page->subviews())
        if (auto found = std::dynamic_pointer_cast<UITextView>(view)) textView = found;
    ASSERT_NE(textView, nullptr);
    CGRect box = textView->convertRect(textView->bounds(), nullptr);
    // Nothing of the text above the text view's top edge, over the page's heading.
    EXPECT_FALSE(hasInk(*image, CGRectMake(box.origin.x + 10, box.origin.y - 6, box.size.width - 20, 5)));
    // The counterpart to the strip check: without dark pixels inside the view, a picture with no
    // text at all would pass. The inset of 10 keeps the view's edges out of it.
    EXPECT_TRUE(hasInk(*image, CGRectInset(box, 10, 10)));
    page->removeFromSuperview();
}

}  // namespace
