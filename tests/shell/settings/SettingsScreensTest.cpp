/*
 * Drives the settings screen and the screens reached from it with simulated taps, then checks what
 * is shown, stored, posted or scheduled. The fixture pushes a new SettingsViewCtrl before each
 * test; tests mostly open a child through tapRowOpening, which taps a row, settles and returns the
 * controller now on top, and leave it through back or tapBack. Screens and tests meet in shared
 * state: AppSettingManager, the notification centers and the application object's URL opener. A
 * value a screen should show on opening is therefore stored before the screen is made, and the
 * tests that install an opener take it out at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/screens/ExpenseListViewCtrl.h"
#include "catalog/screens/MerchantListViewCtrl.h"
#include "catalog/screens/MileageRatesViewController.h"
#include "catalog/screens/SelectCurrencyViewCtrl.h"
#include "catalog/screens/VehicleListViewCtrl.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "shell/settings/AlertSettingsViewCtrl.h"
#include "shell/settings/InfoViewCtrl.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppSettingManager.h"
#include "store/AppNotifications.h"
#include "store/screens/BackupRestoreViewCtrl.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationItem.h"
#include "tracking/location/TrackingParameters.h"
#include "tracking/screens/CaptureShortTripsViewCtrl.h"
#include "tests/support/ScreenKit.h"

namespace {

// Takes the section first, while indexPathForRow takes the row first: cellAt(table, 2, 0) is row 0
// of section 2.
std::shared_ptr<UITableViewCell> cellAt(const std::shared_ptr<UITableView>& table, long section, long row) {
    return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
}

// Counts the posts of one notification name.
struct PostCounter {
    // Counting starts here, so posts made before the counter exists are left out. The lambda
    // captures this, so the counter has to stay at its address: keep it as a local and don't copy
    // or move it. Both members are initialized before this body runs, so owner is already set when
    // it is passed on.
    explicit PostCounter(const std::string& name) {
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [this](const NSNotification&) { ++count; });
    }
    // The int carries no information; the pointer is there to give the registration an owner
    // object.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    int count = 0;
};

// Each test begins with settings_ on the navigation stack, so popping the children again leads
// back to it and its table can be tapped anew.
class SettingsScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        settings_ = std::make_shared<SettingsViewCtrl>();
        settings_->setTitle("Settings");
        push(settings_);
    }
    // The tap is only an EXPECT, and the cast gives null when the controller on top is not a
    // Screen, so callers assert the result before using it. With Screen = UIViewController it
    // returns whatever is on top, which lets a caller show that a row opened nothing.
    template <class Screen>
    std::shared_ptr<Screen> tapRowOpening(const std::shared_ptr<UITableView>& table, long section, long row) {
        EXPECT_TRUE(UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(row, section)));
        // What the tap started has to finish before top() is asked, or the old screen could still
        // be the answer.
        screen::settle();
        return std::dynamic_pointer_cast<Screen>(top());
    }
    // Pops through the navigation controller and leaves the screen's own button alone. Use tapBack
    // where the way a user leaves is part of what is tested.
    void back() {
        nav()->popViewControllerAnimated(false);
        screen::settle();
    }
    // Taps the screen's own "Back" button, as a user leaves it.
    void tapBack(const std::shared_ptr<UIViewController>& shown) {
        window()->layoutIfNeeded();  // the bar places its items when the window is drawn
        screen::tap(shown->navigationItem()->leftBarButtonItem()->customView());
    }
    std::shared_ptr<SettingsViewCtrl> settings_;
};

TEST_F(SettingsScreensTest, TheSettingsScreenListsItsSectionsInOrder) {
    auto table = settings_->tableView;
    // The outer index is the section and the inner one the row, so rows[4][1] is "Info" and sits
    // at cellAt(table, 4, 1).
    const std::vector<std::vector<std::string>> rows = {
        {"Capture Short Trips", "Automatic Trip Detection"}, {"Backup / Restore"}, {"Mileage Settings"}, {"Alerts"},
        {"Support", "Info"}};
    // An ASSERT, because the loop below asks for cells in all five sections.
    ASSERT_EQ(table->numberOfSections(), 5);
    for (long s = 0; s < 5; ++s)
        for (long r = 0; r < static_cast<long>(rows[s].size()); ++r)
            EXPECT_EQ(cellAt(table, s, r)->textLabel()->text(), rows[s][r]);
    EXPECT_EQ(settings_->titleForHeaderInSection(table, 0), "Trip Settings");
    EXPECT_EQ(settings_->titleForHeaderInSection(table, 1), "Backup and Protect Data");
    // The detail text mirrors the capture-short-trips setting; the short-trips test further down
    // sees it turn to "YES".
    EXPECT_EQ(cellAt(table, 0, 0)->detailTextLabel()->text(), "NO");
    EXPECT_TRUE(std::dynamic_pointer_cast<UISwitch>(cellAt(table, 0, 1)->accessoryView()));
    screen::render();
}

// One long walk over a single navigation stack: each opened screen needs its matching back()
// before a row of the screen beneath is tapped.
TEST_F(SettingsScreensTest, RowsOpenTheirScreens) {
    auto table = settings_->tableView;
    auto backup = tapRowOpening<BackupRestoreViewCtrl>(table, 1, 0);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->title(), "Backup / Restore");
    back();
    auto info = tapRowOpening<InfoViewCtrl>(table, 4, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title(), "Info");
    screen::render("info");
    // About lies on top of Info, so the first back() below returns to Info, whose table is tapped
    // again, and the second one returns to the settings.
    auto about = tapRowOpening<AboutViewCtrl>(info->tableView, 0, 0);
    ASSERT_TRUE(about);
    screen::render("about");
    // The raw index path is row first: this is row 0 of section 1, and the later
    // indexPathForRow(1, 0) is row 1 of section 0.
    UITouchDriver::tapRow(about->tableView, NSIndexPath::indexPathForRow(0, 1));
    back();
    UITouchDriver::tapRow(info->tableView, NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().size(), 2u) << "the maker's page, then the store page";
    back();
    auto alerts = tapRowOpening<AlertSettingsViewCtrl>(table, 3, 0);
    ASSERT_TRUE(alerts);
    back();
    auto mileage = tapRowOpening<MileageSettingsViewCtrl>(table, 2, 0);
    ASSERT_TRUE(mileage);
    screen::render("mileage");
    auto rates = tapRowOpening<MileageRatesViewController>(mileage->tableView, 0, 0);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->title(), "Mileage Rate");
    back();
    EXPECT_TRUE((tapRowOpening<VehicleListViewCtrl>(mileage->tableView, 1, 0)));
    back();
    auto merchants = tapRowOpening<MerchantListViewCtrl>(mileage->tableView, 1, 1);
    ASSERT_TRUE(merchants);
    EXPECT_EQ(merchants->title(), "Merchants");
    back();
    EXPECT_TRUE((tapRowOpening<ExpenseListViewCtrl>(mileage->tableView, 2, 1)));
    back();
    // Nothing was pushed if the controller on top is still the mileage screen itself.
    EXPECT_EQ(tapRowOpening<UIViewController>(mileage->tableView, 2, 0), mileage) << "the unit row opens nothing";
}

// The switch is on for miles and off for kilometers. The loop checks how a stored unit is shown;
// the part after it checks that taps write the unit back and post the change.
TEST_F(SettingsScreensTest, TheUnitSwitchFollowsTheStoredUnitAndTellsTheScreens) {
    struct Case {
        const char* stored;
        bool on;
        const char* detail;
    };
    // A unit the settings do not know reads as "mi" there, so two cases cover the row.
    for (const Case& c : {Case{"Km", false, "Kilometers"}, Case{"mi", true, "Miles"}}) {
        SCOPED_TRACE(c.stored);
        // Stored before the screen is made, so that the screen has the case's unit to show when it
        // comes up.
        AppSettingManager::setAppUnitString(c.stored);
        auto mileage = std::make_shared<MileageSettingsViewCtrl>();
        push(mileage);
        auto unit = cellAt(mileage->tableView, 2, 0);
        auto toggle = std::dynamic_pointer_cast<UISwitch>(unit->accessoryView());
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->isOn(), c.on);
        EXPECT_EQ(unit->detailTextLabel()->text(), c.detail);
        back();
    }
    // The loop's last case left "mi" stored, so this screen starts in miles and the first tap
    // below goes to "Km". Reordering the cases would turn the expectations round.
    auto mileage = std::make_shared<MileageSettingsViewCtrl>();
    push(mileage);
    // Made after the push, so that only the two taps below are counted.
    PostCounter unitChanges(kUnitSwitchChanged);
    auto unit = cellAt(mileage->tableView, 2, 0);
    UITouchDriver::tapView(unit->accessoryView());
    EXPECT_EQ(AppSettingManager::appUnitStringIs(), "Km");
    EXPECT_EQ(unit->detailTextLabel()->text(), "Kilometers");
    screen::render("kilometers");
    const auto detail = unit->detailTextLabel();
    // The label may be at most one point narrower than the width its text asks for; anything less
    // would mean that "Kilometers" is cut off.
    EXPECT_GE(detail->frame().size.width + 1, detail->sizeThatFits(CGSizeMake(1000, 1000)).width) << "shown whole";
    UITouchDriver::tapView(unit->accessoryView());
    EXPECT_EQ(AppSettingManager::appUnitStringIs(), "mi");
    EXPECT_EQ(unit->detailTextLabel()->text(), "Miles");
    EXPECT_EQ(unitChanges.count, 2);

    PostCounter currencyUpdates(kCurrencyUpdateNotification);
    // Called directly, without opening the currency screen, so the one post counted comes from
    // this method alone.
    mileage->didCurrencySelected();
    EXPECT_EQ(currencyUpdates.count, 1) << "also when the currency did not change";
    EXPECT_EQ(cellAt(mileage->tableView, 2, 2)->detailTextLabel()->text(), "USD");
}

TEST_F(SettingsScreensTest, TheDailyReminderSwitchSchedulesOrWithdrawsTheReminders) {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    AppSettingManager::setIsDailyReminderAlert(true);
    AppNotificationSettings::instance().scheduleDailyAlert();
    AppNotificationSettings::instance().scheduleWeeklyAlert();
    // The daily and the weekly schedule together make 14 requests. This is the starting point that
    // the switch has to clear, hence an ASSERT.
    ASSERT_EQ(center.pendingNotificationRequests().size(), 14u);

    auto alerts = std::make_shared<AlertSettingsViewCtrl>();
    push(alerts);
    auto row = cellAt(alerts->tableView, 0, 0);
    EXPECT_EQ(alerts->titleForFooterInSection(alerts->tableView, 0),
              "Reminds everyday morning if the App is not actively running.");
    screen::render("on");
    UITouchDriver::tapView(row->accessoryView());
    screen::settle(0.1);
    EXPECT_FALSE(AppSettingManager::isDailyReminderAlert());
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
    // With position 0, rfind can match only at the very start, so this is a starts-with test; the
    // rest of the footer is left open.
    EXPECT_EQ(alerts->titleForFooterInSection(alerts->tableView, 0).rfind("Daily reminder is off", 0), 0u);

    // On again the same day: the reminders come back at once.
    UITouchDriver::tapView(cellAt(alerts->tableView, 0, 0)->accessoryView());
    EXPECT_TRUE(AppSettingManager::isDailyReminderAlert());
    // Ten, against the fourteen at the start: switching on does not bring back all the requests
    // that switching off removed.
    EXPECT_EQ(center.pendingNotificationRequests().size(), 10u);
}

// A browser that takes its time (or a search for one that finds none): the
// screen says at once that the page is being opened, and says so until the
// browser answers.
TEST_F(SettingsScreensTest, APageBeingOpenedIsSaidToBeOpeningUntilTheBrowserAnswers) {
    for (bool browserOpens : {true, false}) {
        SCOPED_TRACE(browserOpens ? "a browser" : "no browser");
        std::function<void(bool)> answer;
        // The opener keeps the callback and does not call it, so the browser stays silent until
        // the test calls answer itself.
        UIApplication::sharedApplication().setDesktopURLOpener(
            [&answer](const std::string&, std::function<void(bool)> done) { answer = std::move(done); });
        auto info = tapRowOpening<InfoViewCtrl>(settings_->tableView, 4, 1);
        ASSERT_TRUE(info);
        UITouchDriver::tapRow(info->tableView, NSIndexPath::indexPathForRow(1, 0));
        const std::string opening = "Opening https://drivlo.app/rate in your web browser\u2026";
        EXPECT_NE(screen::label(info->view(), opening), nullptr) << "said at once";
        // Lets time pass with the answer withheld, so the check below shows that the text does not
        // go away by itself.
        screen::settle(5);
        // Calling an empty std::function throws, so the callback must have arrived before it is
        // used. The hand-over may come later than the text, which is checked straight after the
        // tap.
        ASSERT_TRUE(answer) << "the page was handed on";
        EXPECT_NE(screen::label(info->view(), opening), nullptr) << "still said while the browser is silent";
        if (browserOpens) screen::render("opening");
        answer(browserOpens);
        screen::settle();
        EXPECT_EQ(screen::label(info->view(), opening), nullptr) << "gone once the browser answered";
        // Compares two truth values: an alert is up exactly when the browser did not open the
        // page.
        EXPECT_EQ(screen::shownAlert() != nullptr, !browserOpens);
        // The alert is dismissed before leaving, so the next pass does not start with it still up.
        if (auto alert = screen::shownAlert()) {
            EXPECT_TRUE(UITouchDriver::tapAlertAction(alert, "OK"));
            screen::settle();
        }
        back();
    }
    // The installed opener refers to answer, a local of a loop pass that has ended, so it must not
    // stay in the shared application object.
    UIApplication::sharedApplication().setDesktopURLOpener(nullptr);
}

// Rate It and More Apps Details hand their pages to the browser; with none to
// open them the person is told the page could not be opened.
TEST_F(SettingsScreensTest, APageNoBrowserOpensIsSaidNotToHaveOpened) {
    for (bool browserOpens : {true, false}) {
        SCOPED_TRACE(browserOpens ? "a browser" : "no browser");
        std::vector<std::string> handed;
        UIApplication::sharedApplication().setDesktopURLOpener(
            [&handed, browserOpens](const std::string& url, std::function<void(bool)> done) {
                handed.push_back(url);
                // The answer is posted to the run loop and not given inside the call, so it
                // arrives during the settle() after the tap. The callback is captured by value,
                // since the opener's parameter is gone by then.
                RunLoop::main().post([done, browserOpens] { done(browserOpens); });
            });
        // Call it after the tap has settled. With a browser it checks the URL and that no alert is
        // up; without one it also checks the message and closes the alert, so that the next tap
        // reaches the screen. A failed ASSERT in here leaves only the lambda, not the test.
        auto expectTold = [&](const std::string& url, const std::string& picture) {
            EXPECT_EQ(handed.back(), url);
            auto alert = screen::shownAlert();
            if (browserOpens) {
                EXPECT_EQ(alert, nullptr);
                return;
            }
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->message(), "The page " + url + " could not be opened: no web browser answered.");
            screen::render(picture);
            EXPECT_TRUE(UITouchDriver::tapAlertAction(alert, "OK"));
            screen::settle();
            EXPECT_EQ(screen::shownAlert(), nullptr);
        };
        auto info = tapRowOpening<InfoViewCtrl>(settings_->tableView, 4, 1);
        ASSERT_TRUE(info);
        UITouchDriver::tapRow(info->tableView, NSIndexPath::indexPathForRow(1, 0));
        screen::settle();
        expectTold("https://drivlo.app/rate", "rate-it");
        auto about = tapRowOpening<AboutViewCtrl>(info->tableView, 0, 0);
        ASSERT_TRUE(about);
        UITouchDriver::tapRow(about->tableView, NSIndexPath::indexPathForRow(0, 1));
        screen::settle();
        expectTold("https://drivlo.app", "more-apps");
        // Two steps, About and then Info, so that the next pass finds the settings screen on top
        // again.
        back();
        back();
    }
    UIApplication::sharedApplication().setDesktopURLOpener(nullptr);
}

TEST_F(SettingsScreensTest, SupportWritesAMailOnlyWhenTheDeviceCanSendMail) {
    // The case without mail has to come first: the composer of the other case is not dismissed
    // here, and could otherwise still be found when none is expected.
    for (bool canSend : {false, true}) {
        SCOPED_TRACE(canSend ? "mail account" : "no mail account");
        MFMailComposeViewController::setCanSendMail(canSend);
        UITouchDriver::tapRow(settings_->tableView, NSIndexPath::indexPathForRow(0, 4));
        screen::settle();
        auto composer = MailComposeDriver::presentedComposer();
        ASSERT_EQ(composer != nullptr, canSend);
        if (!composer) continue;
        EXPECT_EQ(composer->message().subject, "Drivlo - 1.0.0:Comments");
        // This machine and its system, as they name themselves.
        EXPECT_EQ(composer->message().body, "\n\n\n\n\n\n Device : " + DeviceInfoProvider::host().modelName +
                                                " \n System : " + DeviceInfoProvider::host().systemName);
        EXPECT_EQ(composer->message().toRecipients.size(), 1u);
    }
}

// The currency screen: the stored code ticked, a tap stores at once, and
// every leaving (chosen or not) has the settings tell the amount screens.
TEST_F(SettingsScreensTest, TheCurrencyScreenStoresTheChoiceAndEveryLeavingTellsTheAmountScreens) {
    auto mileage = tapRowOpening<MileageSettingsViewCtrl>(settings_->tableView, 2, 0);
    ASSERT_TRUE(mileage);
    // Made before the currency screen opens, so the zero checked below also covers the opening.
    PostCounter currencyUpdates(kCurrencyUpdateNotification);
    auto currency = tapRowOpening<SelectCurrencyViewCtrl>(mileage->tableView, 2, 2);
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->title(), "Select Currency");
    // Name, symbol and whether the row shows the tick.
    auto shown = [&] {
        std::vector<std::string> rows;
        for (long r = 0; r < currency->tableView->numberOfRowsInSection(0); ++r) {
            auto cell = cellAt(currency->tableView, 0, r);
            auto words = screen::texts(cell);
            // A tick counts only if its image view has an image and is not hidden, so a cell may
            // keep a hidden tick without being reported as ticked.
            auto tick = screen::find<UIImageView>(
                cell->contentView(), [](const UIImageView& view) { return view.image() && !view.isHidden(); });
            rows.push_back(words.at(0) + " " + words.at(1) + (tick ? " ticked" : ""));
        }
        return rows;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"US Dollar $ ticked", "Canadian Dollar $", "Euro €"}));
    EXPECT_EQ(currencyUpdates.count, 0);
    screen::render("usd");

    EXPECT_TRUE(UITouchDriver::tapRow(currency->tableView, NSIndexPath::indexPathForRow(2, 0)));
    screen::settle();
    EXPECT_EQ(AppSettingManager::getCurrecy(), "EUR") << "stored at the tap, before leaving";
    EXPECT_EQ(shown(), (std::vector<std::string>{"US Dollar $", "Canadian Dollar $", "Euro € ticked"}));
    screen::render("eur");
    tapBack(currency);
    ASSERT_EQ(top(), mileage);
    EXPECT_EQ(currencyUpdates.count, 1);
    EXPECT_EQ(cellAt(mileage->tableView, 2, 2)->detailTextLabel()->text(), "EUR");

    // Opened again: the stored code is ticked; a plain back still tells.
    currency = tapRowOpening<SelectCurrencyViewCtrl>(mileage->tableView, 2, 2);
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->currencySelected, "EUR");
    // No row was tapped this time, yet the count goes from 1 to 2: the post belongs to leaving,
    // not to choosing.
    tapBack(currency);
    EXPECT_EQ(currencyUpdates.count, 2);
}

// The short-trips screen: the switch shows the setting, and flipping it
// switches the tracking thresholds at once.
TEST_F(SettingsScreensTest, TheShortTripsSwitchStoresTheSettingAndSwitchesTheThresholdsAtOnce) {
    TrackingParameters::resetInstance();  // made as at start-up, from the fresh settings
    // The same object is held through the whole test, so the new thresholds have to be written
    // into the existing instance; replacing the instance would leave these checks on old values.
    auto parameters = TrackingParameters::instance();
    ASSERT_DOUBLE_EQ(parameters->deleteTripDistance(), 500.0);
    auto shortTrips = tapRowOpening<CaptureShortTripsViewCtrl>(settings_->tableView, 0, 0);
    ASSERT_TRUE(shortTrips);
    EXPECT_EQ(shortTrips->title(), "Capture Short Trips");
    // The screen exposes its switch through a weak pointer, so it is locked and checked before
    // use.
    auto toggle = shortTrips->shortTripSwitch_.lock();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(shortTrips->descLbl_.lock()->text().empty());
    screen::render("off");

    screen::tap(toggle);
    EXPECT_TRUE(AppSettingManager::isCaptureShortTrips());
    EXPECT_DOUBLE_EQ(parameters->deleteTripDistance(), 200.0);
    EXPECT_DOUBLE_EQ(parameters->startVelocity(), 2.5);
    screen::render("on");
    tapBack(shortTrips);
    ASSERT_EQ(top(), settings_);
    EXPECT_EQ(cellAt(settings_->tableView, 0, 0)->detailTextLabel()->text(), "YES");

    // A newly opened screen has to take its switch from the stored setting. Turning it off brings
    // the distance back from 200 to 500, so the change works both ways.
    shortTrips = tapRowOpening<CaptureShortTripsViewCtrl>(settings_->tableView, 0, 0);
    ASSERT_TRUE(shortTrips);
    EXPECT_TRUE(shortTrips->shortTripSwitch_.lock()->isOn());
    screen::tap(shortTrips->shortTripSwitch_.lock());
    EXPECT_FALSE(AppSettingManager::isCaptureShortTrips());
    EXPECT_DOUBLE_EQ(parameters->deleteTripDistance(), 500.0);
}

// The screen states the lengths a trip must pass in the unit the person reads distances in.
TEST_F(SettingsScreensTest, TheShortTripsTextStatesItsLengthsInTheChosenUnit) {
    // The lengths are the two distance thresholds, 200 and 500 meters. At 1609.344 meters to the
    // mile they are 0.124 and 0.311 miles, shown with two decimals as 0.12 and 0.31.
    const struct {
        const char* unit;
        const char* lengths;
    } cases[] = {{"mi", "longer than 0.12 miles instead of 0.31 miles."},
                 {"Km", "longer than 200 meters instead of 500 meters."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        AppSettingManager::setAppUnitString(c.unit);
        auto shortTrips = tapRowOpening<CaptureShortTripsViewCtrl>(settings_->tableView, 0, 0);
        ASSERT_TRUE(shortTrips);
        const std::string text = shortTrips->descLbl_.lock()->text();
        // Only the end of the text depends on the unit here, so the wording before it can change
        // without touching the cases.
        EXPECT_TRUE(text.ends_with(c.lengths)) << text;
        screen::render(c.unit);
        tapBack(shortTrips);
    }
}

}  // namespace
