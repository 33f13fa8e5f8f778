/*
 * Drives the phone layout's tab bar as a signed-in user would, and checks that what happens in one
 * tab reaches the others. The fixture launches the app, and the tests reach a tab's screen through
 * its slot in the tab bar controller, tap tabs and table rows, and let simulated time pass before
 * reading the result. They cover opening the tabs, the confirmation after a restore, the detection
 * switch, a change of currency and the add buttons of the lists. The settings tab is the starting
 * point for most of these.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITouchDriver.h"
#include "reports/screens/ReportViewCtrl.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppSettingManager.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "catalog/screens/ExpenseListViewCtrl.h"
#include "catalog/screens/MerchantListViewCtrl.h"
#include "catalog/screens/SelectCurrencyViewCtrl.h"
#include "catalog/screens/VehicleListViewCtrl.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "trips/history/HistoryViewController.h"
#include "trips/screen/MainView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// Gives the first controller of the stack, not the top one, so the tab's own screen is found even
// after others were pushed onto it. The stack must not be empty, as front() needs an element. A
// slot that is no navigation controller is returned as it is.
std::shared_ptr<UIViewController> content(const std::shared_ptr<UIViewController>& slot) {
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(slot);
    return navigation ? navigation->viewControllers().front() : slot;
}

// Detection counts as running only while its timer exists and is still valid: an invalidated timer
// may remain in place as an object.
bool detecting(const std::shared_ptr<TripViewCtrl>& trip) {
    auto timer = trip->autoDetector()->startTimer_();
    return timer && timer->isValid();
}

class TabsTest : public LaunchTest {
protected:
    // The user has to exist before launch(), or the sign-in gate would present the onboarding and
    // there would be no tab bar. A failure here skips the test body.
    void SetUp() override {
        LaunchTest::SetUp();
        signedUpUser();
        launch();
        ASSERT_NE(tabs(), nullptr);
    }
};

TEST_F(TabsTest, EachTabOpensItsScreenAndTheCentreSlotDoesNothing) {
    struct Tab {
        std::size_t index;
        const char* title;
        // What tapTab() is expected to return, and also whether the remaining checks apply: the
        // loop moves on early for the slot that opens nothing.
        bool opens;
        bool ownNavigation;
    };
    // The trip screen titles its tab after its trip: "Home" while there is none.
    for (const Tab& tab : {Tab{0, "Home", true, true}, Tab{1, "All Trips", true, true}, Tab{2, "", false, false},
                           Tab{3, "Reports", true, true}, Tab{4, "Settings", true, true}}) {
        SCOPED_TRACE(tab.title);
        // Kept for the centre slot: when index 2 is tapped, tab 1 has just been opened and must
        // still be the selected one.
        const auto before = tabs()->selectedIndex();
        EXPECT_EQ(UITouchDriver::tapTab(tabs(), tab.index), tab.opens);
        screen::settle();
        if (!tab.opens) {
            EXPECT_EQ(tabs()->selectedIndex(), before);
            continue;
        }
        auto slot = tabs()->viewControllers()[tab.index];
        ASSERT_EQ(tabs()->selectedIndex(), tab.index);
        EXPECT_EQ(std::dynamic_pointer_cast<UINavigationController>(slot) != nullptr, tab.ownNavigation);
        EXPECT_EQ(slot->tabBarItem()->title(), tab.title);
        EXPECT_TRUE(content(slot)->view()->window()) << "the tab's screen is on screen";
        screen::render(std::to_string(tab.index));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ReportViewCtrl>(content(tabs()->viewControllers()[3])));
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4])));
}

TEST_F(TabsTest, AfterARestoreTheTripListShowsAndTheOutcomeIsConfirmedASecondLater) {
    struct Case {
        const char* type;
        const char* title;
    };
    // The third type is one without a message: it still refreshes and selects the trip list, but
    // no alert may follow.
    for (const Case& c : {Case{"kRestoreType", "Restore Successful"}, Case{"kUndoRestoreType", "Undo Restore Successful"},
                          Case{"kOtherType", nullptr}}) {
        SCOPED_TRACE(c.type);
        // Starts each round away from the trip list. Otherwise tab 1 would still be selected from
        // the previous round, and the check below would prove nothing.
        tabs()->setSelectedIndex(4);
        int refreshes = 0;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kAppRefreshNotification,
                                                          [&](const NSNotification&) { ++refreshes; });
        app_->rootController()->forceRefresh(c.type);
        EXPECT_EQ(tabs()->selectedIndex(), 1u);
        EXPECT_EQ(refreshes, 1);
        // No time has passed since forceRefresh(), so the selection and the notification are
        // immediate while the alert is not there yet.
        EXPECT_TRUE(screen::onScreen<ZVCustomAlertView>().empty());
        screen::settle(1.0);
        auto alerts = screen::onScreen<ZVCustomAlertView>();
        ASSERT_EQ(alerts.size(), c.title ? 1u : 0u);
        if (!c.title) continue;
        EXPECT_EQ(alerts[0]->titleLabel()->text(), c.title);
        // Good news wears no warning sign: its picture is not the one over the questions.
        auto picture = alerts[0]->titleImageView();
        ASSERT_TRUE(picture && picture->image() && !picture->isHidden());
        auto warning = UIImage::imageNamed("ZVCustomAlertTitle");
        ASSERT_TRUE(warning);
        // More than a twentieth of the pixels must differ: for a picture of 100 by 100 that is
        // over 500, so a few stray pixels do not count as another picture.
        EXPECT_GT(screen::differingPixels(*picture->image(), *warning),
                  warning->pixelWidth() * warning->pixelHeight() / 20);
        screen::render(c.type);
        // Closes the alert, because the next round begins by checking that none is on screen.
        UITouchDriver::tapView(screen::button(alerts[0], "Ok"));
        screen::settle();
        EXPECT_TRUE(screen::onScreen<ZVCustomAlertView>().empty());
    }
}

TEST_F(TabsTest, TheDetectionSwitchStoresTheSettingAndDetectionFollowsAtTheNextTick) {
    // The trip screen makes the tracking objects when it loads.
    auto host = std::static_pointer_cast<TripViewCtrl>(content(tabs()->viewControllers()[0]));
    host->loadViewIfNeeded();
    AppSettingManager::setIsAutoDetect(true);
    // Thirty seconds are enough for a tick to come round. Detection has to be running first, so
    // that switching it off has something to stop.
    screen::settle(30);
    ASSERT_TRUE(detecting(host));

    UITouchDriver::tapTab(tabs(), 4);
    screen::settle();
    auto settings = std::static_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4]));
    int changes = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kAutoDetectSwitchChanged,
                                                      [&](const NSNotification&) { ++changes; });
    // Off comes first because the setting starts as on; each tap then flips it to the value named
    // by `on`.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // The cell is fetched anew in each round, as a table may show a row with a different cell
        // after it has been redrawn.
        auto cell = settings->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
        UITouchDriver::tapView(cell->accessoryView());
        EXPECT_EQ(AppSettingManager::isAutoDetect(), on);
        screen::settle(0.1);
        EXPECT_EQ(settings->titleForFooterInSection(settings->tableView, 0).rfind(on ? "Trips are" : "When automatic", 0), 0u);
        // Detection changes only at the tick.
        EXPECT_EQ(detecting(host), !on);
        screen::settle(30);
        EXPECT_EQ(detecting(host), on);
    }
    // One notification for each of the two taps; settling and ticks must not add more.
    EXPECT_EQ(changes, 2);
}

// A currency chosen in the settings reaches the amounts the other tabs show,
// without their being opened again.
TEST_F(TabsTest, ACurrencyChosenInTheSettingsRedrawsTheTripScreenAndTheHistoryAmounts) {
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    trip->tData_->trip_type_ = "ManualTrip";
    trip->tData_->statusType_ = "Completed";
    trip->tData_->mileageRate_ = "Business";
    trip->tData_->startDate_ = NSDate::date().dateByAddingTimeInterval(-3600);
    trip->tData_->endDate_ = NSDate::date().dateByAddingTimeInterval(-1800);
    // 16093.44 metres are 10 miles, as a mile is 1609.344 metres.
    trip->tData_->meters_ = Decimal::fromDouble(16093.44);
    TripDataDBInterface().save(trip);

    auto host = std::static_pointer_cast<TripViewCtrl>(content(tabs()->viewControllers()[0]));
    // The trip screen and the history are both loaded before the currency changes. The test is
    // about screens that already exist, not about ones built afterwards with the new setting.
    host->loadViewIfNeeded();
    UITouchDriver::tapTab(tabs(), 1);
    screen::settle();
    auto history = std::dynamic_pointer_cast<HistoryViewController>(content(tabs()->viewControllers()[1]));
    ASSERT_TRUE(history);
    ASSERT_TRUE(host->mainView());
    // The label object is kept and read again at the end, so the amount has to change in this very
    // label.
    auto deduction = host->mainView()->pieChartView()->deductionAmountLbl();
    ASSERT_EQ(deduction->text().substr(0, 2), "$ ");
    ASSERT_EQ(history->navDeductionLabel_->text().substr(0, 2), "$ ");

    UITouchDriver::tapTab(tabs(), 4);
    screen::settle();
    auto settings = std::static_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4]));
    // Row and section are given in that order: the first row of the third section opens the
    // mileage settings.
    UITouchDriver::tapRow(settings->tableView, NSIndexPath::indexPathForRow(0, 2));
    screen::settle();
    auto stack = settings->navigationController();
    auto mileage = std::dynamic_pointer_cast<MileageSettingsViewCtrl>(stack->topViewController());
    ASSERT_TRUE(mileage);
    UITouchDriver::tapRow(mileage->tableView, NSIndexPath::indexPathForRow(2, 2));
    screen::settle();
    auto currency = std::dynamic_pointer_cast<SelectCurrencyViewCtrl>(stack->topViewController());
    ASSERT_TRUE(currency);
    // The third row is the euro, as the amounts at the end show.
    UITouchDriver::tapRow(currency->tableView, NSIndexPath::indexPathForRow(2, 0));
    screen::settle();
    screen::render("currency");
    EXPECT_EQ(history->navDeductionLabel_->text().substr(0, 2), "$ ") << "nothing is told before the screen is left";
    app_->window()->layoutIfNeeded();  // the bar places its items when the window is drawn
    // Leaves by the button in the bar, as a user would, since it is on leaving that the other tabs
    // learn of the new currency.
    screen::tap(currency->navigationItem()->leftBarButtonItem()->customView());
    EXPECT_EQ(stack->topViewController(), mileage);

    const std::string euro = "\u20AC ";
    // substr() counts bytes. The euro sign takes three in UTF-8, so the prefix with its space is 4
    // long, against 2 for "$ ".
    EXPECT_EQ(deduction->text().substr(0, euro.size()), euro);
    EXPECT_EQ(history->navDeductionLabel_->text().substr(0, euro.size()), euro);
}

// A list's add button sits above the tab bar, caption and all, and takes taps there.
TEST_F(TabsTest, EachListsAddButtonLiesWhollyAboveTheTabBarAndTakesTaps) {
    UITouchDriver::tapTab(tabs(), 4);
    screen::settle();
    auto settings = std::static_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4]));
    auto stack = settings->navigationController();
    // Converted to window coordinates, as is each button below, because frames from different
    // parents cannot be compared directly.
    const CGRect bar = tabs()->tabBar()->convertRect(tabs()->tabBar()->bounds(), app_->window());
    struct List {
        const char* name;
        long row, section;
        std::function<std::shared_ptr<UIButton>(const std::shared_ptr<UIViewController>&)> button;
    };
    // The argument is a null pointer that is never dereferenced; it only tells the compiler which
    // list class T is. The function it returns gives null when another screen is on top, and the
    // assertion in the loop reports that.
    auto buttonOf = []<class T>(T*) {
        return [](const std::shared_ptr<UIViewController>& top) -> std::shared_ptr<UIButton> {
            auto list = std::dynamic_pointer_cast<T>(top);
            return list ? list->addButton() : nullptr;
        };
    };
    const List lists[] = {
        {"Vehicles", 0, 1, buttonOf(static_cast<VehicleListViewCtrl*>(nullptr))},
        {"Merchants", 1, 1, buttonOf(static_cast<MerchantListViewCtrl*>(nullptr))},
        {"Expense category", 1, 2, buttonOf(static_cast<ExpenseListViewCtrl*>(nullptr))},
    };
    UITouchDriver::tapRow(settings->tableView, NSIndexPath::indexPathForRow(0, 2));
    screen::settle();
    auto mileage = std::dynamic_pointer_cast<MileageSettingsViewCtrl>(stack->topViewController());
    ASSERT_TRUE(mileage);
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        UITouchDriver::tapRow(mileage->tableView, NSIndexPath::indexPathForRow(list.row, list.section));
        screen::settle();
        auto button = list.button(stack->topViewController());
        ASSERT_TRUE(button);
        // The button's place is final only after layout, and its frame is read next.
        app_->window()->layoutIfNeeded();
        const CGRect frame = button->convertRect(button->bounds(), app_->window());
        // y grows downwards, so the button's lowest edge may at most touch the bar's upper one.
        EXPECT_LE(CGRectGetMaxY(frame), CGRectGetMinY(bar));
        // The caption, at the button's foot, is what a tap there reaches.
        const CGPoint caption = CGPointMake(CGRectGetMidX(frame), CGRectGetMaxY(frame) - 20);
        auto hit = app_->window()->hitTest(caption);
        // hitTest() returns the deepest view at the point, which may be a part of the button. The
        // loop climbs through the parents until it meets the button, or ends at null when
        // something else took the tap.
        for (; hit && hit != button; hit = hit->superview()) {}
        EXPECT_EQ(hit, button);
        screen::render(list.name);
        // Goes back to the mileage settings without animation, so that their table can take the
        // tap for the next list.
        stack->popViewControllerAnimated(false);
        screen::settle();
    }
}

}  // namespace
