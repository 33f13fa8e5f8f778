/*
 * Drives the email backup screen through its "Backup Now" button and checks what follows: a mail
 * composer or an alert, the archive on disk and the lines added to the log. The fixture adds two
 * trips and pushes the screen straight onto root_, without passing through the list. Mail ability,
 * archive, log and store are shared between the cases of the table test, so each turn sets them up
 * before the tap and puts them back after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/mail/MailComposeDriver.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITouchDriver.h"
#include "store/logging/FileLogger.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "tests/store/screens/BackupScreensFixture.h"

namespace fs = std::filesystem;

namespace {
class EmailBackupViewCtrlTest : public BackupScreensTest {
protected:
    void SetUp() override {
        BackupScreensTest::SetUp();
        addTrips("Trip", 2);
        screen_ = std::make_shared<EmailBackupViewCtrl>();
        // Pushed without animation, and settled before a test looks for buttons or presented
        // screens.
        root_->pushViewController(screen_, false);
        settle();
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave a composer or an alert up, so both are
        // closed here while screen_ still exists to be asked. The base teardown comes after that.
        if (auto composer = MailComposeDriver::presentedComposer())
            MailComposeDriver::finish(composer, MFMailComposeResultCancelled);
        if (auto shown = screen_->presentedViewController()) shown->dismissViewControllerAnimated(false, nullptr);
        screen_.reset();
        BackupScreensTest::TearDown();
    }
    // The assertions here return from this helper only; the calling test carries on with its own
    // checks.
    void tapBackup() {
        auto button = findButton(screen_->view(), "Backup Now");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(UITouchDriver::tapView(button), nullptr);
        settle();
    }

    std::shared_ptr<EmailBackupViewCtrl> screen_;
};

TEST_F(EmailBackupViewCtrlTest, BothPanelsComeFromTheInterfaceFileWithTheirLook) {
    for (const auto& outlet : {screen_->backupContainerView_, screen_->restoreContainerView_}) {
        auto panel = outlet.lock();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isDescendantOfView(screen_->view()));
        EXPECT_EQ(panel->layer()->cornerRadius(), 5);
        EXPECT_EQ(panel->layer()->shadowOffset(), CGSizeMake(0, 2));
        EXPECT_EQ(panel->layer()->shadowRadius(), 3);
        EXPECT_FLOAT_EQ(panel->layer()->shadowOpacity(), 0.07f);
    }
}

TEST_F(EmailBackupViewCtrlTest, TheBackupButtonMailsTheArchiveOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool mailShown;
        std::vector<std::string> alerts;
        bool archiveMade;
        const char* loggedError;  // the backup's error line in the log, if any
    };
    // Having no mail account does not stop the backup: the archive is still made and only the mail
    // is withheld. Without a store neither archive nor mail appears, and error 1001 shows both in
    // the alert and in the log.
    const Case cases[] = {
        {"mail account", [] {}, true, {}, true, nullptr},
        {"no mail account", [] { MFMailComposeViewController::setCanSendMail(false); }, false,
         {"Please configure your mail account"}, true, nullptr},
        {"no store to back up",
         [this] {
             // The store is closed before its file is removed, so the backup meets a missing file
             // and not an open database.
             delegate().closeStore();
             fs::remove(live("Dorod.sqlite"));
         },
         false, {"Unable to take a backup due to an error 1001. Please try again!"}, false,
         "Error 1001. Missing SQL-Lite file when taking a backup."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous turn may have switched mail off, and its archive may still be there.
        // Resetting both means that an archive found after the tap was made by this turn.
        MFMailComposeViewController::setCanSendMail(true);
        fs::remove(archivePath());
        c.arrange();
        // The log keeps growing from turn to turn. Its size before the tap marks where this turn's
        // text begins: if it was 500 bytes long, only what follows byte 500 is searched below.
        const auto logged = bytesOf(FileLogger::logFilePath()).size();

        tapBackup();
        EXPECT_EQ(MailComposeDriver::presentedComposer() != nullptr, c.mailShown);
        // An alert may stand in a window of its own or be presented by the screen itself, so both
        // places are read into one list before comparing.
        auto shown = alertMessages();
        if (auto alert = std::dynamic_pointer_cast<UIAlertController>(screen_->presentedViewController()))
            shown.push_back(alert->message());
        EXPECT_EQ(shown, c.alerts);
        EXPECT_EQ(fs::exists(archivePath()), c.archiveMade);
        const auto log = bytesOf(FileLogger::logFilePath());
        const std::string added(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end());
        // The prefix matches any error line starting with these digits, such as "Error 1001". It
        // is used only for cases that expect no error; the others look for their full line.
        const auto error = added.find("Error 10");
        if (c.loggedError) EXPECT_NE(added.find(c.loggedError), std::string::npos) << added;
        else EXPECT_EQ(error, std::string::npos) << "no error line for a backup that worked: " << added;

        if (auto composer = MailComposeDriver::presentedComposer())
            MailComposeDriver::finish(composer, MFMailComposeResultCancelled);
        dismissAlerts();
        if (auto alert = screen_->presentedViewController()) alert->dismissViewControllerAnimated(false, nullptr);
        settle();
        // Runs for each case, so the next one starts with an open store even after the case that
        // closed it and removed its file.
        ASSERT_TRUE(delegate().reopenStore());
    }
}

TEST_F(EmailBackupViewCtrlTest, TheMailAccountAlertHasOneCancelButtonOk) {
    MFMailComposeViewController::setCanSendMail(false);
    tapBackup();
    auto alert = std::dynamic_pointer_cast<UIAlertController>(screen_->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "Ok");
    // The button is looked for by its cancel style as well as its title, and tapping it must leave
    // nothing presented on the screen.
    EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyleCancel);
    EXPECT_TRUE(UITouchDriver::tapAlertAction(alert, "Ok"));
    settle();
    EXPECT_EQ(screen_->presentedViewController(), nullptr);
}
}  // namespace
