/*
 * Drives the backup mail from the request to the closed mail screen and checks the mail sent, the
 * alerts shown and the backup date recorded in the cloud database. The fixture puts up a window
 * with a root controller and signs in a user, since the mail screen is presented there and the
 * date is stored under that user's id. Time moves only when a test advances the run loop, so the
 * recorded seconds can be worked out exactly. Tests that mail several times reset the database in
 * between, so an earlier date cannot pass for a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/RunLoop.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/EmailBackup.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
// Compared with the received body as a whole, so a change of wording, spacing or line breaks in
// the mail has to be made here too.
const char* const kBody =
    "To restore all trip data in this backup file: \n\n 1. Open this email on the computer where Drivlo is "
    "installed.\n\n 2. Save the backup file [Drivlo.dlb file attached with this mail].\n\n3. Open the saved file with "
    "Drivlo: double-click it in the file manager, or run \"drivlo open-file\" with the file's path.\n\n 4. Answer Yes "
    "when Drivlo asks whether to restore it.\n\n 5. Warning: Restoring the backup file will replace all the existing "
    "trips data.";

class EmailBackupTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        // The uid is part of the path that recordedBackupDate reads; the two have to change
        // together.
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "Pat", true}));
    }
    void TearDown() override {
        // The window holds the root controller as well, so both references are dropped before the
        // base fixture is taken down.
        window_.reset();
        root_.reset();
        BackupTest::TearDown();
    }
    // Reads the date stored for the signed-in user, or nothing when there is no value or only an
    // empty text. Pending work is run first, so that a write still queued by the closing mail
    // screen is seen.
    static std::optional<std::string> recordedBackupDate() {
        RunLoop::main().runUntilIdle();
        auto value = FIRDatabase::database().valueAtPath("user_records/uid-7/last_manual_backup_date");
        if (!value || value->get<std::string>().empty()) return std::nullopt;
        return value->get<std::string>();
    }
    // Asks for the backup mail and answers the mail screen as the user would.
    void mailBackupAndFinish(MFMailComposeResult result) {
        // The EmailBackup is a temporary and this reference ends with the statement, yet the date
        // must still be recorded when the mail screen closes later. A failed ASSERT in this helper
        // leaves only the helper; the calling test goes on.
        ASSERT_EQ(std::make_shared<EmailBackup>()->sendBackupToEmail(), EmailBackupResult::Presented);
        // Lets the mail screen finish opening. The advance after finish does the same for its
        // closing, so one call takes two seconds, or three when the notice appears.
        RunLoop::main().advance(1.0);
        auto composer = MailComposeDriver::presentedComposer();
        ASSERT_NE(composer, nullptr);
        composer->setToRecipients({"pat@example.com"});  // the mail starts with no recipient
        MailComposeDriver::finish(composer, result);
        RunLoop::main().advance(1.0);
        EXPECT_EQ(root_->presentedViewController(), nullptr) << "the mail screen closed";
        // The first mail kept while sending is off says so; the person taps OK.
        if (auto notice = UIAlertController::frontmostAlert()) {
            EXPECT_EQ(notice->title(), "Mail Sending Is Off");
            UITouchDriver::tapAlertAction(notice, "OK");
            RunLoop::main().advance(1.0);
        }
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
};

TEST_F(EmailBackupTest, TheSentMailCarriesTheArchiveAndTheBackupDateIsRecorded) {
    addTrips("A", 3);
    mailBackupAndFinish(MFMailComposeResultSent);

    auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 1u);
    auto mail = ParsedMail::read(sent[0]);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "Drivlo Backup - 15-Mar-2024");
    EXPECT_EQ(mail->to, "pat@example.com");
    EXPECT_EQ(mail->bodyType, "text/plain");
    EXPECT_EQ(mail->body, kBody);
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].mimeType, "application/drivlotrackerbackup");
    EXPECT_EQ(mail->attachments[0].fileName, "Drivlo Backup - 15-Mar-2024.dlb");
    // The archive is still on disk after the mail has gone, and the attachment has to match it
    // byte for byte.
    EXPECT_EQ(mail->attachments[0].content, bytesOf(archivePath()));

    // When the mail screen closed, a second after it opened; 12:00 UTC is 08:00 in New York.
    EXPECT_EQ(recordedBackupDate(), "2024-03-15 08:00:01.000");
}

// The cloud's date is read by programs: the user's language and calendar
// (a Buddhist year, Arabic-Indic digits) never reach it.
TEST_F(EmailBackupTest, TheRecordedBackupDateIsTheFixedEnglishTextInEveryLanguage) {
    int second = 1;  // each mail screen closes a second after it opened, two seconds after the last
    for (const char* locale : {"th_TH", "ar_EG", "ar_SA"}) {
        SCOPED_TRACE(locale);
        // Clears the date of the previous language, which would otherwise hide a case that records
        // nothing.
        FIRDatabase::resetDatabase();
        NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(locale));
        mailBackupAndFinish(MFMailComposeResultSent);
        const auto recorded = recordedBackupDate();
        // Put back before the check, so that the comparison and its failure message do not run
        // under the case's locale.
        NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
        // The expected seconds are 1, 4 and 6. The first mail closes at 1 and its notice is gone
        // at 3, the second opens at 3 and closes at 4, and the third opens at 5 and closes at 6.
        // The text allows one digit only, so more locales would need padding from 10 on.
        EXPECT_EQ(recorded, "2024-03-15 08:00:0" + std::to_string(second) + ".000");
        // The first mail's notice that sending is off takes a second more to close.
        second += second == 1 ? 3 : 2;
    }
}

TEST_F(EmailBackupTest, SavingOrCancellingRecordsTheDateAsSendingDoesButAFailedMailDoesNot) {
    struct Case {
        MFMailComposeResult result;
        bool dateRecorded;
    };
    for (auto c : {Case{MFMailComposeResultSaved, true}, Case{MFMailComposeResultCancelled, true},
                   Case{MFMailComposeResultFailed, false}}) {
        FIRDatabase::resetDatabase();
        mailBackupAndFinish(c.result);
        EXPECT_EQ(recordedBackupDate().has_value(), c.dateRecorded) << c.result;
    }
    // Checked once after the loop, because none of the three results may put a message in the
    // outbox.
    EXPECT_TRUE(MailOutbox::messages().empty());
}

TEST_F(EmailBackupTest, WithoutAMailAccountTheCallerIsToldAndTheArchiveIsMadeAllTheSame) {
    MFMailComposeViewController::setCanSendMail(false);
    EXPECT_EQ(std::make_shared<EmailBackup>()->sendBackupToEmail(), EmailBackupResult::CannotSendMail);
    // Gives a mail screen or a date write the time to appear, so that their absence below means
    // something.
    RunLoop::main().advance(1.0);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_TRUE(fs::exists(archivePath()));
    EXPECT_EQ(recordedBackupDate(), std::nullopt);
}

TEST_F(EmailBackupTest, AnArchiveThatCannotBeMadeShowsItsCodeAndSendsNoMailAndRecordsNoDate) {
    // Each case breaks one step of the backup and names the exact alert text, whose code tells a
    // missing store (1001) from an unwritable archive (1002).
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* userMessage;
    };
    const Case cases[] = {
        {"no store file",
         [this] {
             BackupProcess().generateBackup();  // an earlier archive must not be mailed as this one
             delegate().closeStore();
             fs::remove(live("Dorod.sqlite"));
         },
         "Unable to take a backup due to an error 1001. Please try again!"},
        {"no archive", [] { fs::create_directories(archivePath()); },
         "Unable to take a backup due to an error 1002. Please try again!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();

        EXPECT_EQ(std::make_shared<EmailBackup>()->sendBackupToEmail(), EmailBackupResult::BackupFailed);
        RunLoop::main().advance(1.0);
        // The whole list is compared, so a second alert fails the test as a missing one does.
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.userMessage});
        EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
        EXPECT_TRUE(MailOutbox::messages().empty());
        EXPECT_EQ(recordedBackupDate(), std::nullopt);

        // Put things right for the next case.
        dismissAlerts();
        // Removes whichever stands there, the earlier archive of the first case or the folder of
        // the second. The first has to go before the second case can make a folder at the same
        // path.
        fs::remove_all(archivePath());
        // The first case closed the store and deleted its file, so the next one needs it opened
        // anew.
        delegate().reopenStore();
    }
}
}  // namespace
