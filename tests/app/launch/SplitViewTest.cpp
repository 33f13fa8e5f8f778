/*
 * Launches the whole app held as a tablet and checks the layout in which a side menu stands beside
 * a column of pages. The first fixture signs a user up, launches, and offers accessors leading
 * from the split view controller to the page in front and its top screen. Its tests tap menu rows,
 * move the run loop's time on, then read frames, colours and controller types. Labels are looked
 * up in views that have just been laid out, since a tap needs real positions. A second,
 * parameterised suite launches as a phone and as a tablet and compares the root layout and date
 * panel each gets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/launch/AppScreens.h"
#include "app/launch/LeftViewCtrl.h"
#include "app/launch/RightViewCtrl.h"
#include "app/launch/TabletDevice.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewAnimation.h"
#include "reports/screens/ReportViewCtrl.h"
#include "shell/dates/ZVDatePickerView.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "shell/settings/LogDetailsViewController.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppConstants.h"
#include "store/DeviceModelInfo.h"
#include "tests/app/launch/LaunchFixture.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/screen/NoTripMainView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

class SplitViewTest : public LaunchTest {
protected:
    // The device and the user are arranged before launch(), because start-up picks the interface
    // from them. A fatal failure here makes GoogleTest skip the test body, so the tests can
    // dereference split() without checking it again.
    void SetUp() override {
        LaunchTest::SetUp();
        holdAsTablet();
        signedUpUser();
        launch();
        ASSERT_NE(split(), nullptr);
    }
    // The hidden-sections flag is static and would outlive the test that sets it. TearDown also
    // runs after a failed assertion, so the next test starts with the flag off either way.
    void TearDown() override {
        MileageSettingsViewCtrl::setShowsHiddenSections(false);
        LaunchTest::TearDown();
    }
    std::shared_ptr<ZovSplitViewCtrl> split() const { return app_->rootController()->splitViewCtrl(); }
    // The side menu as drawn: its rows laid out, as a frame of the window shows them.
    std::shared_ptr<UIView> menu() const { return shown(split()->leftView()->view()); }
    // Layout runs on the whole window, not just on `view`, so positions that depend on parent
    // views are current too. A view that is in no window comes back as it is, without layout.
    static std::shared_ptr<UIView> shown(const std::shared_ptr<UIView>& view) {
        if (auto window = view->window()) window->layoutIfNeeded();
        return view;
    }
    // Taps the menu row showing `name` where the user would, on its label.
    void choose(const std::string& name) { screen::tap(screen::label(menu(), name)); }
    // The page in front in the detail column: the last page view laid into it.
    std::shared_ptr<UINavigationController> frontPage() const {
        // Later subviews lie over earlier ones, so the search runs from the back of the list and
        // stops at the first view owned by a navigation controller. Other views in the column are
        // passed over, and a column without a page gives null.
        const auto& pages = split()->rightView()->view()->subviews();
        for (auto view = pages.rbegin(); view != pages.rend(); ++view)
            if (auto page = std::dynamic_pointer_cast<UINavigationController>(UIViewController::owningController(**view)))
                return page;
        return nullptr;
    }
    // The top of the front page's stack: the page's own screen at first, and after a push the
    // screen that was opened from it.
    std::shared_ptr<UIViewController> frontScreen() const {
        auto page = frontPage();
        return page ? page->topViewController() : nullptr;
    }
};

TEST_F(SplitViewTest, ATabletGetsTheSideMenuBesideTheTripsPageAndNoTabBar) {
    EXPECT_TRUE(AppConstants::isSplitView());
    EXPECT_EQ(tabs(), nullptr);
    EXPECT_EQ(split()->splitView()->primaryColumnWidth(), 256);
    // The column takes what the menu leaves of the window: 256 + 768 = 1024 points across.
    EXPECT_EQ(split()->rightView()->view()->frame(), CGRectMake(256, 0, 768, 768));
    EXPECT_NE(screen::label(menu(), "Drivlo"), nullptr);
    const std::vector<std::string> rows = {"Trips", "History", "Reports", "Settings"};
    for (const auto& row : rows) EXPECT_NE(screen::label(shown(split()->leftView()->tableView()), row), nullptr) << row;
    EXPECT_EQ(split()->leftView()->selectedIndex(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<TripViewCtrl>(frontScreen()));
    // The frame is relative to the column. The page keeps the column's full height of 768 and is
    // moved down by 20 rather than shortened.
    EXPECT_EQ(frontPage()->view()->frame(), CGRectMake(0, 20, 768, 768)) << "below the status bar's strip";
    // Compares pointers, so a second trip screen of the same class would not do.
    EXPECT_EQ(AppScreens::tripScreenOf(*app_->rootController()), frontScreen()) << "the tracking objects' home";
    auto trips = std::dynamic_pointer_cast<TripViewCtrl>(frontScreen());
    ASSERT_NE(trips, nullptr);
    EXPECT_EQ(trips->noTripMainView()->secondLabel()->attributedText()->string(),
              "Alternatively you can manually add a trip by tapping the \u2018+\u2019 button at the top.")
        << "where the page's own bar has it";
    screen::render();
}

// The app starts on Trips, so that row comes last in the table: by then another page is in front,
// and each tap really changes the page.
TEST_F(SplitViewTest, EachMenuRowSlidesItsPageInAndIsDrawnAsChosenHalfASecondLater) {
    struct Row {
        const char* name;
        long index;
        // A plain function pointer is enough because the lambdas in the table capture nothing. It
        // lets each row carry the cast to its own screen class.
        bool (*isPage)(const std::shared_ptr<UIViewController>&);
    };
    const Row rows[] = {
        {"History", 1, [](const auto& s) { return std::dynamic_pointer_cast<HistoryViewController>(s) != nullptr; }},
        {"Reports", 2, [](const auto& s) { return std::dynamic_pointer_cast<ReportViewCtrl>(s) != nullptr; }},
        // The settings tab's own screen, so backup, alerts, support and the
        // mileage settings are reached from the menu as from the tab bar.
        {"Settings", 3, [](const auto& s) { return std::dynamic_pointer_cast<SettingsViewCtrl>(s) != nullptr; }},
        {"Trips", 0, [](const auto& s) { return std::dynamic_pointer_cast<TripViewCtrl>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto label = screen::label(menu(), row.name);
        ASSERT_NE(label, nullptr);
        // Drops the animations left by the launch or by the previous row, so that the search below
        // finds only what this tap started.
        UIViewAnimation::clearRecorded();
        UITouchDriver::tapView(label);
        // A tenth of a second lies well inside the half-second slide: the new page is already in
        // front, while the menu still has its old colours.
        RunLoop::main().advance(0.1);
        EXPECT_TRUE(row.isPage(frontScreen()));
        // The page starts beside the column and springs in below the status bar's strip.
        const UIViewAnimation::Change* slide = nullptr;
        for (const auto& animation : UIViewAnimation::recorded())
            if (auto change = animation->changeOf(*frontPage()->view(), "position")) {
                slide = change;
                EXPECT_EQ(animation->kind(), UIViewAnimation::Kind::Spring);
                EXPECT_EQ(animation->duration(), 0.5);
                EXPECT_EQ(animation->damping(), 1.0);
                EXPECT_EQ(animation->initialVelocity(), 1.0);
                EXPECT_EQ(animation->options(), UIViewAnimationOptionCurveEaseIn);
            }
        // Stays null when no recorded animation moved the front page, and the assertion then stops
        // the test before `slide` is dereferenced.
        ASSERT_NE(slide, nullptr);
        // A position is the view's centre. A 768-point page centred at x 1152 has its left edge at
        // 768, just past the column's right edge, and its top at 0. It ends centred at (384, 404),
        // which is the frame (0, 20, 768, 768) checked further down.
        EXPECT_EQ(std::get<CGPoint>(slide->from), CGPointMake(768 + 384, 384));
        EXPECT_EQ(std::get<CGPoint>(slide->to), CGPointMake(384, 20 + 384));
        // The selection changes at once, while the row's colour follows later; code that reads
        // selectedIndex() during the slide already gets the new row.
        EXPECT_EQ(split()->leftView()->selectedIndex(), row.index);
        EXPECT_NE(*screen::label(menu(), row.name)->textColor(), *AppConstants::app_theme_color_dark())
            << "redrawn only once the page is in";
        // Together with the 0.1 seconds above this makes 0.6, past the end of the slide and of the
        // wait before the menu is redrawn.
        screen::settle(0.5);
        EXPECT_EQ(frontPage()->view()->frame(), CGRectMake(0, 20, 768, 768));
        EXPECT_TRUE(frontScreen()->view()->window()) << "the page is on screen";
        EXPECT_EQ(*screen::label(menu(), row.name)->textColor(), *AppConstants::app_theme_color_dark());
        // The row chosen before must have gone back to the plain colour, so that just one row
        // looks chosen.
        for (const char* other : {"Trips", "History", "Reports", "Settings"}) {
            if (std::string(other) != row.name) {
                EXPECT_EQ(*screen::label(menu(), other)->textColor(), *AppConstants::app_tablecell_text_color()) << other;
            }
        }
        screen::render(row.name);
    }
}

// The overlap of two rectangles in the same coordinates. Rectangles that are apart or only touch
// give CGRectZero: for x ranges 0 to 10 and 10 to 15, both `x` and `right` are 10, and the strict
// comparison fails.
CGRect intersection(CGRect a, CGRect b) {
    const CGFloat x = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    const CGFloat y = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    const CGFloat right = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    const CGFloat bottom = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return right > x && bottom > y ? CGRectMake(x, y, right - x, bottom - y) : CGRectZero;
}

// Texts and icons of `view` that are drawn (no hidden view above them, not
// clipped away by one) and reach out of the page column, the window's x from
// 256 to 1024.
void collectOutside(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIWindow>& window,
                    std::vector<std::string>& outside, CGRect clip = CGRectMake(-1e6, -1e6, 2e6, 2e6)) {
    // A hidden or almost transparent view hides its children as well, so the whole branch is
    // dropped here.
    if (!view || view->isHidden() || view->alpha() < 0.01) return;
    // `clip` is in window coordinates and passed by value: it narrows on the way down to the
    // children and leaves the siblings' clip alone. The default is so large that it cuts nothing.
    if (view->clipsToBounds()) clip = intersection(clip, view->convertRect(view->bounds(), window));
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    // An image view without an image draws nothing and is not counted as an icon.
    const bool icon = std::dynamic_pointer_cast<UIImageView>(view) && std::static_pointer_cast<UIImageView>(view)->image();
    if ((label && !label->text().empty()) || icon) {
        // A label's frame may be wider than its text: where the text is drawn counts.
        CGRect drawn = view->bounds();
        if (label) {
            // For a text 40 wide in a label 100 wide, centring moves the left edge by 30, right
            // alignment by 60, and other alignments leave it in place. The minimum keeps a text
            // longer than its label at the label's width.
            const CGFloat text = std::min(label->intrinsicContentSize().width, drawn.size.width);
            if (label->textAlignment() == NSTextAlignment::Center)
                drawn.origin.x += (drawn.size.width - text) / 2;
            else if (label->textAlignment() == NSTextAlignment::Right)
                drawn.origin.x += drawn.size.width - text;
            drawn.size.width = text;
        }
        // Content that is clipped away entirely comes out empty and is not reported. The half
        // point on either side allows for rounding: a left edge at 255.6 passes, one at 255.4 is
        // reported.
        const CGRect inWindow = intersection(view->convertRect(drawn, window), clip);
        if (!CGRectIsEmpty(inWindow) &&
            (CGRectGetMinX(inWindow) < 256 - 0.5 || CGRectGetMaxX(inWindow) > 1024 + 0.5))
            outside.push_back(label ? "label \"" + label->text() + "\"" : "an icon");
    }
    for (const auto& child : view->subviews()) collectOutside(child, window, outside, clip);
}

TEST_F(SplitViewTest, ThePagesAndTheScreensTheyOpenFitThePageColumn) {
    // One stored trip, so that the history and the reports are measured with a trip in the store.
    storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0), "Client visit", "16093.44");
    struct Path {
        const char* menuRow;
        const char* row;  // "" for the page itself
    };
    const Path paths[] = {
        {"History", ""},
        {"Reports", ""},
        {"Reports", "Export PDF/CSV Report"},
        {"Reports", "Year to Date Report"},
        {"Reports", "Top Expense Report"},
        {"Settings", ""},
        {"Settings", "Capture Short Trips"},
        {"Settings", "Backup / Restore"},
        {"Settings", "Mileage Settings"},
        {"Settings", "Alerts"},
        {"Settings", "Info"},
    };
    for (const Path& path : paths) {
        const std::string name = std::string(path.menuRow) + (*path.row ? std::string("-") + path.row : "");
        SCOPED_TRACE(name);
        choose(path.menuRow);
        // The row is searched for in the front page only, so a menu row with the same text cannot
        // be tapped by mistake.
        if (*path.row) screen::tap(screen::label(shown(frontPage()->view()), path.row));
        screen::settle();
        // Lays the window out again, since the tap may have pushed a screen whose frames are not
        // settled yet.
        auto window = shown(frontPage()->view())->window();
        ASSERT_NE(window, nullptr);
        std::vector<std::string> outside;
        collectOutside(frontPage()->view(), window, outside);
        EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
        std::string picture = name;
        // Makes the name usable as a file name: "Settings-Backup / Restore" becomes
        // "Settings-Backup___Restore".
        for (char& c : picture)
            if (c == ' ' || c == '/') c = '_';
        screen::render(picture);
        // The next path may use the same page and looks for its row on the page's first screen, so
        // the opened screen is taken off again.
        frontPage()->popToRootViewControllerAnimated(false);
        screen::settle();
    }
}

TEST_F(SplitViewTest, TheTripsPageAddsATripFromItsNavigationBar) {
    auto trips = std::dynamic_pointer_cast<TripViewCtrl>(frontScreen());
    ASSERT_NE(trips, nullptr);
    auto add = trips->navigationItem()->rightBarButtonItem();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->customView(), nullptr);
    // The bar's items get their places in a layout pass; without it the add button might have no
    // position to tap.
    shown(trips->view());
    screen::tap(add->customView());
    auto editor = screen::onScreen<TripDetailsView>();
    ASSERT_EQ(editor.size(), 1u) << "the manual trip editor opened";
    screen::render();
}

TEST_F(SplitViewTest, TheLogDetailsAreReachedThroughTheSettingsPageWhenHiddenSectionsAreShown) {
    // Set before the settings are opened, so that the screens are built with the flag already on.
    // TearDown turns it off again.
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    choose("Settings");
    screen::tap(screen::label(shown(frontPage()->view()), "Mileage Settings"));
    ASSERT_TRUE(std::dynamic_pointer_cast<MileageSettingsViewCtrl>(frontScreen()));
    screen::tap(screen::label(shown(frontPage()->view()), "Email Log"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LogDetailsViewController>(frontScreen()));
    screen::render();
}

TEST_F(SplitViewTest, ARestoreSelectsNoTabButStillRefreshesAndConfirms) {
    int refreshes = 0;
    auto owner = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(owner, kAppRefreshNotification,
                                                      [&refreshes](const NSNotification&) { ++refreshes; });
    // The notification goes out during this call, as the count is checked before any time passes.
    // The alert comes later, hence the settling in between.
    app_->rootController()->forceRefresh("kRestoreType");
    EXPECT_EQ(refreshes, 1);
    screen::settle(1.0);
    auto alert = screen::onScreen<ZVCustomAlertView>();
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_NE(screen::label(alert.front(), "Restore Successful"), nullptr);
}

// Nothing in the application opens the cell date picker; opened over the
// window, it takes the split view's larger panel only on a tablet.
struct Device {
    const char* name;
    bool tablet;
    // `panel` is compared with the pop-up's frame size and `wheel` with the date picker's bounds
    // inside it. The wheel takes the panel's full width and only part of its height.
    CGSize panel;
    CGSize wheel;
};

// Built on LaunchTest and not on SplitViewTest, whose SetUp would already have launched as a
// tablet before the parameter could be read.
class DevicesTest : public LaunchTest, public ::testing::WithParamInterface<Device> {};

TEST_P(DevicesTest, OnlyATabletLaunchesIntoTheSplitViewAndItsLargerDatePanel) {
    const Device& device = GetParam();
    if (device.tablet) holdAsTablet();
    signedUpUser();
    launch();
    EXPECT_EQ(AppConstants::isSplitView(), device.tablet);
    // The support mail and the user's profile name the machine, whichever layout it shows.
    const std::string machine = DeviceInfoProvider::current().modelName;
    // The machine's own name wins when there is one. Only an empty name falls back to the device
    // kind, "iPad" or "iPhone".
    EXPECT_EQ(DeviceModelInfo().getDeviceModel()->deviceModelStr_,
              !machine.empty() ? machine : device.tablet ? "iPad" : "iPhone");
    // This check and the next make the two layouts exclusive: a signed-in user has either the
    // split view or the tab bar.
    EXPECT_EQ(app_->rootController()->splitViewCtrl() != nullptr, device.tablet);
    EXPECT_EQ(tabs() != nullptr, !device.tablet);
    auto window = AppConstants::keyWindow();
    ASSERT_NE(window, nullptr);
    auto picker = ZVDatePickerView::create(CGRectMake(0, 300, window->bounds().size.width, 50));
    picker->setDate(std::nullopt);
    window->addSubview(picker);
    picker->animateView(window->bounds());
    // Sizes are read once the opening animation has finished, so the expected numbers are those of
    // the panel at rest.
    screen::settle();
    EXPECT_EQ(picker->datePopUpView()->frame().size, device.panel);
    auto wheel = screen::find<UIDatePicker>(picker);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->bounds().size, device.wheel);
    screen::render();
}

// The last argument supplies the suffix of the test names. GoogleTest accepts only letters, digits
// and underscores there, and the suffixes must differ, which limits what `name` may hold.
INSTANTIATE_TEST_SUITE_P(Devices, DevicesTest,
                         ::testing::Values(Device{"phone", false, {310, 284}, {310, 140}},
                                           Device{"tablet", true, {409, 310}, {409, 155}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
