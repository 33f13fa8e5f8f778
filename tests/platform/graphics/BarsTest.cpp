/*
 * Drives navigation bars, tab bars and table cell accessories by simulated taps and by looking at
 * drawn pixels. The bar tests make a controller, show it as the root of the fixture's window, then
 * read the bar's views or a picture of the whole window. After a change they let run loop time
 * pass and force a layout before they measure, so that transitions are over and frames are final.
 * The cell test needs no window and draws the cell by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The pixel at a point of a picture drawn at scale 1.
RGBA8 at(const UIImage& image, CGFloat x, CGFloat y) {
    // The cast drops the fraction, so a point names the pixel it falls in: x 97.5 reads column 97.
    return image.pixelAt(static_cast<int>(x), static_cast<int>(y));
}

// Whether some pixel in the rectangle (points, scale 1) is close to the colour.
bool hasColour(const UIImage& image, CGRect rect, RGBA8 colour, int tolerance = 40) {
    // The right and bottom edges are left out: a rectangle at x 8 and 14 wide covers columns 8 to
    // 21.
    for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(CGRectGetMaxY(rect)); ++y)
        for (int x = static_cast<int>(rect.origin.x); x < static_cast<int>(CGRectGetMaxX(rect)); ++x) {
            RGBA8 p = image.pixelAt(x, y);
            // The alpha limit keeps out clear pixels, whose zero channels would otherwise pass for
            // black. The tolerance is for smoothed glyph edges, which seldom reach the full
            // colour.
            if (p.a > 200 && std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                return true;
        }
    return false;
}

// The tint the bars and the checkmark are expected to use when a test sets none.
const RGBA8 kTint{0, 122, 255, 255};
const RGBA8 kBlack{0, 0, 0, 255};

// A controller with nothing but a title, which is where the navigation bar gets its title and back
// button text and the tab bar its item's title.
std::shared_ptr<UIViewController> screen(const std::string& title) {
    auto controller = std::make_shared<UIViewController>();
    controller->setTitle(title);
    return controller;
}

// Where a view lies in its window.
CGRect inWindow(const std::shared_ptr<UIView>& view) { return view->convertRect(view->bounds(), nullptr); }

// Gives each test a new window as large as the main screen. The expected positions take that
// screen to be 390 points wide: a centred title has its middle at 195, and two tabs have theirs at
// 97.5 and 292.5.
class BarsTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
    }
    // Settles before it returns, so a test can read frames and take pictures straight away.
    void show(const std::shared_ptr<UIViewController>& root) {
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
        settle();
    }
    // Time passes first and layout comes second: what the run loop finishes may still change the
    // views, and the layout then takes that in. The second has to outlast the animated push and
    // the pop of the tests.
    void settle() {
        RunLoop::main().advance(1.0);
        window_->layoutIfNeeded();
    }
    std::shared_ptr<UIImage> picture() { return ViewRenderer::renderViewToImage(window_, 1); }

    std::shared_ptr<UIWindow> window_;
};

}  // namespace

TEST_F(BarsTest, NavigationBarShowsTheTopTitleAndABackButtonThatPops) {
    auto navigation = UINavigationController::initWithRootViewController(screen("Settings"));
    show(navigation);
    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Settings");
    EXPECT_EQ(bar->backButton(), nullptr);  // nothing to go back to

    navigation->pushViewController(screen("Backup / Restore"), true);
    settle();
    EXPECT_EQ(bar->titleLabel()->text(), "Backup / Restore");
    // Ends the test if the button is missing, since the lines after it read through the pointer.
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->currentTitle(), "Settings");
    // The title is centred on the bar and clear of the back button.
    CGRect title = inWindow(bar->titleLabel());
    // Half of 390. A title centred in the room beside the back button would lie further right.
    EXPECT_NEAR(CGRectGetMidX(title), 195, 1);
    EXPECT_GE(title.origin.x, CGRectGetMaxX(inWindow(bar->backButton())));

    // A title set later shows at the next layout; a long back title gives way to "Back".
    navigation->topViewController()->setTitle("Restore");
    // The front controller is the root, which here is the screen right below the top one, so its
    // title is the one the back button would show.
    navigation->viewControllers().front()->setTitle("A very long title of the screen below this one");
    settle();
    EXPECT_EQ(bar->titleLabel()->text(), "Restore");
    EXPECT_EQ(bar->backButton()->currentTitle(), "Back");

    CGRect back = inWindow(bar->backButton());
    // The tap goes to the window and not to the button, so finding the touched view and running
    // the button's action are tested along with the pop.
    UITouchDriver::tap(window_, CGPointMake(CGRectGetMidX(back), CGRectGetMidY(back)));
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(bar->backButton(), nullptr);
}

TEST_F(BarsTest, BarButtonItemsTakeTapsAndFollowTheirChanges) {
    auto root = screen("Trips");
    // The handlers add to this list in the order they run. They hold it by reference, so it has to
    // live until the last tap.
    std::vector<std::string> ran;
    auto save = std::make_shared<UIBarButtonItem>("Save", UIBarButtonItemStyleDone, [&] { ran.push_back("save"); });
    auto add = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAdd, [&] { ran.push_back("add"); });
    auto custom = std::make_shared<UIButton>(CGRectMake(0, 0, 60, 30));
    custom->addTarget(UIControlEventTouchUpInside, [&](const std::shared_ptr<UIControl>&) { ran.push_back("custom"); });
    root->navigationItem()->setRightBarButtonItems({save, add});
    root->navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(custom));
    auto navigation = UINavigationController::initWithRootViewController(root);
    show(navigation);
    const auto& bar = navigation->navigationBar();

    // The custom view sits at the left margin, in the bar, centred vertically.
    ASSERT_EQ(custom->superview(), bar);
    // The y of 7 is half of what a view 30 points high leaves free in a bar of 44: (44 - 30) / 2.
    EXPECT_EQ(custom->frame(), CGRectMake(UINavigationBar::kMargin, 7, 60, 30));
    // The first right item is the rightmost.
    auto tapTitled = [&](const std::string& title) {
        // Looks through the bar's views anew at each call, so a button replaced after a change to
        // its item is still found.
        for (const auto& view : bar->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title) {
                CGRect r = inWindow(button);
                UITouchDriver::tap(window_, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)));
                return r;
            }
        // An ASSERT cannot stand in a lambda that returns a value, so a miss is recorded as a
        // failure and the test goes on with an empty rectangle.
        ADD_FAILURE() << "no bar button " << title;
        return CGRectZero;
    };
    CGRect saveRect = tapTitled("Save");
    // The system's Add item is shown with a plus sign as its title.
    CGRect addRect = tapTitled("+");
    EXPECT_GT(saveRect.origin.x, addRect.origin.x);
    EXPECT_NEAR(CGRectGetMaxX(saveRect), 390 - UINavigationBar::kMargin, 0.5);
    CGRect customRect = inWindow(custom);
    UITouchDriver::tap(window_, CGPointMake(CGRectGetMidX(customRect), CGRectGetMidY(customRect)));
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "add", "custom"}));

    // A disabled item ignores taps; a hidden one leaves the bar.
    save->setEnabled(false);
    // The items change while the bar is on screen, so the bar gets a layout pass before it is
    // looked at again.
    settle();
    tapTitled("Save");
    // Still the three entries from before: the button was found and tapped, but its handler did
    // not run.
    EXPECT_EQ(ran.size(), 3u);
    add->setHidden(true);
    settle();
    for (const auto& view : bar->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) {
            EXPECT_NE(button->currentTitle(), "+");
        }
}

TEST_F(BarsTest, NavigationBarIsDrawnWithItsTitleAndBackChevron) {
    auto navigation = UINavigationController::initWithRootViewController(screen("History"));
    // Pushed without animation before the window shows, so no transition can be caught in the
    // picture.
    navigation->pushViewController(screen("Trip"), false);
    show(navigation);
    auto image = picture();
    ASSERT_NE(image, nullptr);
    CGRect bar = inWindow(navigation->navigationBar());
    // The bar's light grey, the title in black in its middle, the chevron in the tint at the left.
    RGBA8 ground = at(*image, 300, CGRectGetMaxY(bar) - 3);
    // The sample, at x 300 and 3 points above the bar's lower edge, lies clear of the title and
    // the back button, so it reads plain ground.
    EXPECT_NEAR(ground.r, 247, 3);
    EXPECT_TRUE(hasColour(*image, CGRectMake(175, bar.origin.y + 10, 40, 24), kBlack));
    EXPECT_TRUE(hasColour(*image, CGRectMake(8, bar.origin.y + 10, 14, 24), kTint));
    EXPECT_TRUE(hasColour(*image, CGRectMake(26, bar.origin.y + 10, 60, 24), kTint));  // "History"

    // An opaque bar colour has to come through unmixed, so this comparison is exact where the
    // default grey has a range.
    navigation->navigationBar()->setBarTintColor(UIColor::colorWithRed(1, 0, 0, 1));
    image = picture();
    EXPECT_EQ(at(*image, 300, CGRectGetMaxY(bar) - 3), (RGBA8{255, 0, 0, 255}));
}

TEST_F(BarsTest, TabBarTakesTapsOnItsItems) {
    // Refuses the fourth screen and notes the selected index whenever a selection is reported. A
    // refused tap must leave no entry.
    struct Refusing : UITabBarControllerDelegate {
        std::vector<std::size_t> selected;
        bool shouldSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                        const std::shared_ptr<UIViewController>& controller) override {
            return controller != tabs->viewControllers()[3];
        }
        void didSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                     const std::shared_ptr<UIViewController>& controller) override {
            (void)controller;
            // Reads the index from the controller, so the test also shows that it is already up to
            // date when the delegate is told.
            selected.push_back(tabs->selectedIndex());
        }
    };
    auto tabs = std::make_shared<UITabBarController>();
    std::vector<std::shared_ptr<UIViewController>> screens;
    for (const char* title : {"Trip", "All Trips", "", "Reports", "Settings"}) screens.push_back(screen(title));
    // A disabled item with an empty title still takes up its slot, so the items after it keep
    // their places.
    screens[2]->tabBarItem()->setEnabled(false);
    tabs->setViewControllers(screens);
    auto delegate = std::make_shared<Refusing>();
    tabs->setDelegate(delegate);
    show(tabs);

    auto tapSlot = [&](int slot) {
        CGRect bar = inWindow(tabs->tabBar());
        // Five equal slots, each tapped in its middle: on 390 points a slot is 78 wide, and slot 1
        // is tapped at 78 * 1.5 = 117. The x is used as a window coordinate, which holds as the
        // bar begins at the window's left edge.
        UITouchDriver::tap(window_, CGPointMake(bar.size.width / 5 * (slot + 0.5), CGRectGetMidY(bar)));
    };
    tapSlot(1);
    tapSlot(2);  // disabled
    tapSlot(3);  // refused by the delegate
    tapSlot(4);
    EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(tabs->selectedIndex(), 4u);
    // A point left of the bar has no index. Cutting -1 / 78 to a whole number would give slot 0 by
    // mistake.
    EXPECT_EQ(tabs->tabBar()->itemIndexAtPoint(CGPointMake(-1, 10)), std::nullopt);
}

TEST_F(BarsTest, TabBarDrawsTitlesAndTheSelectedImageInTheTint) {
    auto tabs = std::make_shared<UITabBarController>();
    // Opaque black, 20 x 20 = 400 pixels. It serves as both the normal and the selected image, so
    // a difference in colour can only come from the way the bar draws it.
    auto black = UIImage::imageWithPixels(20, 20, 1, std::vector<std::uint32_t>(400, 0xff000000));
    std::vector<std::shared_ptr<UIViewController>> screens;
    for (const char* title : {"Trip", "Reports"}) {
        auto s = screen(title);
        s->tabBarItem()->setImage(black);
        s->tabBarItem()->setSelectedImage(black);
        screens.push_back(s);
    }
    screens[1]->tabBarItem()->setBadgeValue("3");
    tabs->setViewControllers(screens);
    show(tabs);
    auto image = picture();
    CGRect bar = inWindow(tabs->tabBar());
    CGFloat top = bar.origin.y;
    // Selected: the image as a template in the tint; the other as it is (black).
    EXPECT_EQ(at(*image, 97, top + 17), kTint);
    EXPECT_EQ(at(*image, 292, top + 17), kBlack);
    EXPECT_TRUE(hasColour(*image, CGRectMake(70, top + 33, 55, 14), kTint));             // "Trip"
    EXPECT_TRUE(hasColour(*image, CGRectMake(260, top + 33, 70, 14), {142, 142, 142, 255}));  // "Reports"
    EXPECT_TRUE(hasColour(*image, CGRectMake(300, top, 30, 20), {255, 59, 48, 255}, 10));  // the badge
}

TEST_F(BarsTest, CellsDrawTheirStandardAccessoriesAboveTheirBackground) {
    struct Case {
        UITableViewCellAccessoryType type;
        bool grey;  // the chevron's grey, else the tint
    };
    for (Case c : {Case{UITableViewCellAccessoryDisclosureIndicator, true},
                   Case{UITableViewCellAccessoryCheckmark, false}}) {
        auto cell = std::make_shared<UITableViewCell>();
        cell->setFrame(CGRectMake(0, 0, 320, 44));
        // The white view fills the cell, so an accessory drawn beneath it would be hidden and the
        // searches below would find nothing.
        auto background = std::make_shared<UIView>();
        background->setBackgroundColor(UIColor::whiteColor());
        cell->setBackgroundView(background);
        cell->setAccessoryType(c.type);
        auto image = ViewRenderer::renderViewToImage(cell, 1);
        ASSERT_NE(image, nullptr);
        CGRect accessory = CGRectMake(320 - UITableViewCell::kAccessoryWidth, 0, UITableViewCell::kAccessoryWidth, 44);
        // Both colours are looked for in both cases, so a chevron in the tint fails just as a
        // missing one does.
        EXPECT_EQ(hasColour(*image, accessory, {199, 199, 199, 255}, 12), c.grey) << c.type;
        EXPECT_EQ(hasColour(*image, accessory, kTint, 30), !c.grey) << c.type;
        EXPECT_FALSE(hasColour(*image, CGRectMake(0, 0, 250, 44), {199, 199, 199, 255}, 12)) << c.type;
    }
}
