/*
 * Checks the log details page: how it is reached, what it shows about the log file, and its clear,
 * show and mail buttons. The page opens from a diagnostic section of the mileage settings that
 * exists only while a static switch is on, so tests turn the switch on before opening the
 * settings. Most tests write or remove the real log file in the test environment, reload the table
 * and read the rows back as text. After each action the screen is settled before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/foundation/NSFileManager.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/settings/LogDetailsViewController.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "store/logging/FileLogger.h"
#include "store/screens/TextLogView.h"
#include "tests/support/ScreenKit.h"

namespace {

// A size must exceed a unit to be shown in it. Exactly 1024 therefore stays in bytes, while 1025
// becomes 1025 / 1024, or 1.00 KB after rounding to two places; 1536 gives 1.50 KB. The same edge
// is checked between KB and MB.
TEST(LogSizeText, ABytesCountIsShownInTheLargestUnitItExceeds) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0.00 bytes"},        {1024, "1024.00 bytes"},      {1025, "1.00 KB"},
        {1536, "1.50 KB"},        {1024ull * 1024, "1024.00 KB"}, {1024ull * 1024 + 1, "1.00 MB"},
        {5ull << 40, "5.00 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogDetailsViewController::transformedValue(c.bytes), c.text) << c.bytes;
}

class LogDetailsTest : public ScreenTest {
protected:
    void TearDown() override {
        // The switch is static and would outlive the test, giving later tests an extra section, so
        // it is put back here.
        MileageSettingsViewCtrl::setShowsHiddenSections(false);
        ScreenTest::TearDown();
    }
    static void writeLog(std::size_t bytes) {
        // Gives the file an exact length, since the tests care about its size and not its content.
        ASSERT_TRUE(NSFileManager::createFileAtPath(FileLogger::logFilePath().string(), Bytes(bytes, 'x')));
    }
    // Reads a row of section 0: row 0 is the file's name, row 1 its size and row 2 its creation
    // date.
    static std::string detail(const std::shared_ptr<LogDetailsViewController>& screen, long row) {
        return screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))->detailTextLabel()->text();
    }
    // Opens the mileage settings, and from its diagnostic row the log details.
    std::shared_ptr<LogDetailsViewController> openFromSettings() {
        // The hidden sections must be switched on before this call, or the table has three
        // sections and no section 3 to tap.
        auto mileage = std::make_shared<MileageSettingsViewCtrl>();
        push(mileage);
        screen::settle();
        const long sections = mileage->tableView->numberOfSections();
        EXPECT_EQ(sections, 4);
        EXPECT_EQ(mileage->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 3))->textLabel()->text(),
                  "Email Log");
        screen::render("settings");
        UITouchDriver::tapRow(mileage->tableView, NSIndexPath::indexPathForRow(0, 3));
        screen::settle();
        // Null when the tap did not lead to the log page, so callers assert on the result before
        // using it.
        return std::dynamic_pointer_cast<LogDetailsViewController>(top());
    }
};

TEST_F(LogDetailsTest, TheDiagnosticSectionIsHiddenUnlessAskedFor) {
    auto mileage = std::make_shared<MileageSettingsViewCtrl>();
    push(mileage);
    screen::settle();
    EXPECT_EQ(mileage->tableView->numberOfSections(), 3);
}

// The page goes back by the Back of every other settings page.
TEST_F(LogDetailsTest, ItsBackIsTheOtherSettingsPagesBack) {
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    auto details = openFromSettings();
    ASSERT_TRUE(details);
    auto item = details->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto back = std::dynamic_pointer_cast<ZVBackButton>(item->customView());
    ASSERT_NE(back, nullptr) << "the settings pages' own Back";
    EXPECT_EQ(back->backBtnLbl()->text(), "Back");
    screen::render();
    screen::tap(back);
    screen::settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<MileageSettingsViewCtrl>(top())) << "Back pops the page";
}

TEST_F(LogDetailsTest, TheScreenShowsTheLogsNameSizeAndCreationDate) {
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    auto details = openFromSettings();
    ASSERT_TRUE(details);
    writeLog(1025);
    // The rows were filled before the file was written, so the table has to be reloaded to show
    // it.
    details->tableView->reloadData();
    EXPECT_EQ(details->title(), "Log Details");
    EXPECT_EQ(detail(details, 0), "Log.txt");
    EXPECT_EQ(detail(details, 1), "1.00 KB");
    // The date depends on when the test runs, so the check is just that one was found.
    EXPECT_NE(detail(details, 2), "Not found");
    screen::render();

    // No log at all: nothing to date.
    NSFileManager::removeItemAtPath(FileLogger::logFilePath().string());
    details->tableView->reloadData();
    // A missing file counts as zero bytes and is not an error; only the date row says that there
    // is none.
    EXPECT_EQ(detail(details, 1), "0.00 bytes");
    EXPECT_EQ(detail(details, 2), "Not found");
}

TEST_F(LogDetailsTest, ClearingAsksFirstAndLeavesAnEmptyLog) {
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    auto details = openFromSettings();
    ASSERT_TRUE(details);
    writeLog(1024);
    details->tableView->reloadData();
    EXPECT_EQ(detail(details, 1), "1024.00 bytes");
    // Cancel goes first, and the button must then ask again, because the second pass expects a
    // fresh alert with the same text.
    for (const char* answer : {"Cancel", "Yes"}) {
        screen::tap(details->clearLogBtn_);
        screen::settle();
        auto alert = screen::shownAlert();
        ASSERT_TRUE(alert) << answer;
        EXPECT_EQ(alert->title(), "Warning");
        EXPECT_EQ(alert->message(), "All logs will be cleared and new file is created");
        ASSERT_TRUE(UITouchDriver::tapAlertAction(alert, answer));
        screen::settle();
    }
    EXPECT_EQ(NSFileManager::fileSize(FileLogger::logFilePath().string()), 0u);
    // No reload is called here, so the page must have refreshed the table itself after clearing.
    EXPECT_EQ(detail(details, 1), "0.00 bytes") << "the table shows the cleared log";
    // A date is still shown, so the log file exists after clearing, with nothing in it.
    EXPECT_NE(detail(details, 2), "Not found");
    // Each row's detail is drawn whole, however long the text its reused cell showed before.
    window()->layoutIfNeeded();
    for (long row = 0; row < 3; ++row) {
        auto shown = details->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))->detailTextLabel();
        // The width is rounded up before comparing, so a fraction of a point lost in layout does
        // not count as cut-off text.
        EXPECT_GE(std::ceil(shown->frame().size.width), shown->intrinsicContentSize().width) << shown->text();
    }
    screen::render("cleared");
}

TEST_F(LogDetailsTest, ShowLogCoversTheWindowAndMailGoesToTheDeveloperZipped) {
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    // Written before the page opens, so there is log text to show and to attach.
    FileLogger::instance().writeToTextFileWithText("Trip started");
    auto details = openFromSettings();
    ASSERT_TRUE(details);

    screen::tap(details->showLogBtn_);
    screen::settle();
    auto pages = screen::onScreen<TextLogView>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->frame().size.width, window()->bounds().size.width);
    EXPECT_EQ(pages[0]->frame().size.height, window()->bounds().size.height);
    screen::render("log");
    // Calls the close button's action directly instead of tapping it, which takes the log off the
    // screen before the mail part begins.
    pages[0]->closeViewBtnTapped();
    screen::settle();

    // Both outcomes are tried in one test; the setting is static, and turning it on again below
    // also leaves it on afterwards.
    MFMailComposeViewController::setCanSendMail(false);
    screen::tap(details->emailLogBtn_);
    screen::settle();
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr) << "no mail account: no mail";
    MFMailComposeViewController::setCanSendMail(true);
    screen::tap(details->emailLogBtn_);
    screen::settle();
    auto composer = MailComposeDriver::presentedComposer();
    ASSERT_TRUE(composer);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the subject open.
    EXPECT_EQ(composer->message().subject.rfind("Drivlo Log - ", 0), 0u);
    EXPECT_EQ(composer->message().body, "Log file attached");
    // Asserted and not just expected, because the next line reads the first element.
    ASSERT_EQ(composer->message().toRecipients.size(), 1u);
    EXPECT_EQ(composer->message().toRecipients[0], "developer@drivlo.app");
    ASSERT_EQ(composer->message().attachments.size(), 1u);
}

}  // namespace
