#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>

#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailDispatch.h"
#include "platform/mail/MailOutbox.h"
#include "platform/mail/MailTransport.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "tests/app/desktop/DesktopServices.h"
#include "tests/app/walker/WindowApp.h"
#include "tests/platform/mail/ParsedMail.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kRecipient = "accounts@example.com";

std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A person mails a report from the window; the machine's mail program is
// msmtp (as `sendmail`, on the PATH) set up for an SMTP server on loopback.
class MailSendingTest : public WindowApp {
protected:
    void SetUp() override {
        WindowApp::SetUp();
        scratch_ = home() / "mail-transport";
        server_ = std::make_unique<MailServer>(scratch_);
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (server_->bin().string() + ":" + path_).c_str(), 1);
    }
    void TearDown() override {
        server_.reset();
        setenv("PATH", path_.c_str(), 1);
        WindowApp::TearDown();
    }

    // The SMTP server, taking messages or refusing them, and msmtp set up for it.
    void startServer(MailServer::Answer answer) { ASSERT_TRUE(server_->start(answer)) << server_->log(); }

    // The report's mail, sent to `kRecipient` from the reports tab.
    void mailReport() {
        clickTab(3);
        click("Export PDF/CSV Report");
        auto employee = fieldWithPlaceholder("Employee Name");
        ASSERT_NE(employee, nullptr);
        walker_->click(employee);
        walker_->type("Pat Lee");
        click("Send PDF / CSV Report via Email");
        auto to = walker_->shown("To:");
        ASSERT_NE(to, nullptr) << "the mail screen opens";
        const CGRect caption = to->convertRect(to->bounds(), nullptr);
        walker_->click(CGPointMake(CGRectGetMaxX(caption) + 60, CGRectGetMidY(caption)));
        walker_->type(kRecipient);
        click("Send");
    }

    std::shared_ptr<UITextField> fieldWithPlaceholder(const std::string& placeholder) {
        return std::dynamic_pointer_cast<UITextField>(walker_->shown([&](const UIView& v) {
            auto f = dynamic_cast<const UITextField*>(&v);
            return f && f->placeholder() == placeholder;
        }));
    }
    fs::path received(const char* name) const { return server_->received(name); }

    fs::path scratch_;
    std::string path_;
    std::unique_ptr<MailServer> server_;
};

// Switched on, the report reaches the SMTP server: its subject, its
// recipient, and the PDF on disk as its attachment; it leaves the Outbox.
TEST_F(MailSendingTest, WithSendingOnTheReportReachesTheServerWithItsPdf) {
    startServer(MailServer::Answer::Take);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, "sendmail");
    mailReport();
    ASSERT_TRUE(awaitOutside([&] {
        return fs::exists(received("1.eml")) && fs::exists(MailOutbox::sentDirectory() / "000001.eml");
    })) << "the server got nothing; Outbox holds "
        << MailOutbox::messages().size() << "\n"
        << server_->log();
    EXPECT_TRUE(MailOutbox::messages().empty());
    auto mail = ParsedMail::read(received("1.eml"));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject.rfind("Drivlo Report - ", 0), 0u) << mail->subject;
    EXPECT_NE(mail->to.find(kRecipient), std::string::npos) << mail->to;
    EXPECT_EQ(readText(received("1.rcpt")), kRecipient);
    ASSERT_EQ(mail->attachments.size(), 1u);
    EXPECT_EQ(mail->attachments[0].fileName, "Drivlo Report.pdf");
    EXPECT_EQ(mail->attachments[0].mimeType, "application/pdf");
    const auto pdf = NSFileManager::contentsAtPath((Container::documentDirectory() / "DrivloReport.pdf").string());
    ASSERT_TRUE(pdf);
    EXPECT_EQ(mail->attachments[0].content, *pdf);
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
    EXPECT_EQ(fs::exists(MailOutbox::sentDirectory() / "000001.eml"), true) << "kept among the sent";
    // From the person's own address, so an answer reaches them.
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(mail->from, FIRAuth::auth().currentUser()->email);
}

// A server that refuses for now or is down: the person is told that the mail
// was kept and which still wait; refused for good, that it was set aside.
// Switched off (the default), the mail only goes to the Outbox, and the person
// is told so.
TEST_F(MailSendingTest, ARefusedOrUnsentMailStaysInTheOutboxAndSaysSo) {
    const std::string waiting = "\n\nWaiting in the Outbox: \"Drivlo Report - ";
    struct Case {
        const char* name;
        const char* setting;  // nothing: the default
        bool serverUp;
        std::string title;
        std::string message;  // the alert's message starts with this
        MailServer::Answer answer = MailServer::Answer::Defer;
        const char* screen = nullptr;
    };
    const Case cases[] = {
        {"the server refuses for now", "sendmail", true, "Cannot Send Mail",
         "The mail server refused the message. The message was kept in the Outbox and is sent again later.\n\n"
         "451 4.2.1 Mailbox busy, try again later" + waiting, MailServer::Answer::Defer, "mail-refused-by-the-server"},
        {"the server refuses for good", "sendmail", true, "Cannot Send Mail",
         "The mail server refused the message for good, so it is not sent again: it was set aside as " +
             (MailOutbox::refusedDirectory() / "000001.eml").string() +
             ". To send it anyway, move it back into the Outbox.\n\n550 5.7.1 Relaying denied",
         MailServer::Answer::Refuse, "mail-set-aside"},
        {"the server is down", "sendmail", false, "Cannot Send Mail",
         "The mail server could not be reached. The message was kept in the Outbox and is sent again later." + waiting},
        {"sending is off", nullptr, true, "Mail Sending Is Off",
         "Mail sending is not switched on for Drivlo on this computer, so the message was kept in the Outbox (" +
             MailOutbox::directory().string() + "). It is sent once mail sending is switched on." + waiting,
         MailServer::Answer::Refuse, "mail-sending-is-off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startServer(c.answer);
        if (!c.serverUp) server_->stop();
        if (c.setting) NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, c.setting);
        mailReport();
        ASSERT_TRUE(awaitOutside([] { return UIAlertController::frontmostAlert() != nullptr; }));
        auto alert = UIAlertController::frontmostAlert();
        EXPECT_EQ(alert->title(), c.title);
        // Plain words and the server's reply; msmtp's own (its settings file) only in the log.
        EXPECT_EQ(alert->message().rfind(c.message, 0), 0u) << alert->message();
        if (c.screen) screen::render(c.screen);
        click("OK");
        walker_->handle();
        const bool setAside = c.answer == MailServer::Answer::Refuse && c.setting;
        ASSERT_EQ(MailOutbox::messages().size(), setAside ? 0u : 1u);
        auto kept = ParsedMail::read(setAside ? MailOutbox::refusedDirectory() / "000001.eml" : MailOutbox::messages()[0]);
        ASSERT_TRUE(kept);
        EXPECT_NE(kept->to.find(kRecipient), std::string::npos);
        EXPECT_FALSE(fs::exists(received("1.eml")));
        EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
        EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr) << "the mail screen closes";
        fs::remove_all(MailOutbox::directory());
        fs::remove_all(MailOutbox::sentDirectory());
        NSUserDefaults::standardUserDefaults().removeObjectForKey(MailTransport::kSettingsKey);
        server_->stop();
        MailDispatch::resetForTesting();
        std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers()[3])->popToRootViewControllerAnimated(false);
        walker_->handle();
    }
}

// A mail the server refused for now goes out once it takes it: after the
// back-off on the application's clock, not before, and then leaves the Outbox.
TEST_F(MailSendingTest, AKeptMailIsSentAgainOnceTheServerTakesIt) {
    startServer(MailServer::Answer::Defer);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, "sendmail");
    mailReport();
    ASSERT_TRUE(awaitOutside([] { return UIAlertController::frontmostAlert() != nullptr; }));
    click("OK");
    ASSERT_EQ(MailOutbox::messages().size(), 1u);
    const auto kept = MailOutbox::messages()[0];
    ASSERT_TRUE(MailDispatch::retryPending());
    ASSERT_TRUE(server_->start(false)) << server_->log();

    // Waits on the real clock only, so the application's own stands still.
    const auto outside = [](const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    // The walk above let the clock run; the try is due a minute after the refusal at most.
    const auto due = RunLoop::main().nextDueDate();
    ASSERT_TRUE(due);
    EXPECT_LE(due->timeIntervalSinceDate(NSDate::date()), MailDispatch::retryDelay(1));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(MailDispatch::retryPending()) << "nothing goes before the try is due";
    RunLoop::main().advance(MailDispatch::retryDelay(1));
    ASSERT_TRUE(outside([&] { return fs::exists(MailOutbox::sentDirectory() / kept.filename()); })) << server_->log();
    EXPECT_TRUE(fs::exists(received("1.eml")));
    EXPECT_TRUE(MailOutbox::messages().empty());
    EXPECT_TRUE(fs::exists(MailOutbox::sentDirectory() / kept.filename()));
    EXPECT_FALSE(MailDispatch::retryPending());
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "a later send is not told again";
}

// A program that refuses for now with one line of 100,000 characters: the
// person reads the server's reply cut to an alert's few words, and the window goes on.
TEST_F(MailSendingTest, ARefusalOfAnyLengthShowsShortInTheAlert) {
    const fs::path refusing = scratch_ / "bin" / "long-refusal";
    fs::create_directories(refusing.parent_path());
    std::ofstream(refusing) << "#!/bin/sh\ncat >/dev/null\nprintf 'sendmail: server message: 451 4.3.0 ' >&2\n"
                               "head -c 100000 /dev/zero | tr '\\0' x >&2\necho >&2\nexit 75\n";
    fs::permissions(refusing, fs::perms::owner_all);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, refusing.string());
    mailReport();
    ASSERT_TRUE(awaitOutside([] { return UIAlertController::frontmostAlert() != nullptr; }));
    auto alert = UIAlertController::frontmostAlert();
    EXPECT_EQ(alert->title(), "Cannot Send Mail");
    const std::string reply = "\n\n451 4.3.0 " + std::string(160 - 3 - 10, 'x') + "...\n\nWaiting in the Outbox: ";
    EXPECT_NE(alert->message().find(reply), std::string::npos) << alert->message().substr(0, 400);
    EXPECT_LT(alert->message().size(), 1000u);
    click("OK");
    EXPECT_EQ(MailOutbox::messages().size(), 1u);
}

// The back-off doubles from a minute and stays within an hour.
TEST(MailRetryTest, TheBackOffDoublesAndIsBounded) {
    EXPECT_EQ(MailDispatch::retryDelay(1), 60);
    EXPECT_EQ(MailDispatch::retryDelay(2), 120);
    EXPECT_EQ(MailDispatch::retryDelay(3), 240);
    EXPECT_EQ(MailDispatch::retryDelay(7), 3600);
    EXPECT_EQ(MailDispatch::retryDelay(1000), 3600);
}

// A mail program that leaves a child behind holding its standard error: the
// mail screen hears as soon as the program itself has exited.
TEST_F(MailSendingTest, AProgramsLingeringChildDoesNotHoldTheMailScreen) {
    startServer(MailServer::Answer::Take);
    const fs::path sleeper = scratch_ / "sleeper.pid";
    std::ofstream(scratch_ / "bin" / "lingering") << "#!/bin/sh\nsleep 600 &\necho $! > '" << sleeper.string()
                                                  << "'\nexec '" << server_->sendmail().string() << "' \"$@\"\n";
    fs::permissions(scratch_ / "bin" / "lingering", fs::perms::owner_all);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey,
                                                     (scratch_ / "bin" / "lingering").string());
    mailReport();
    const bool sent = awaitOutside([&] { return fs::exists(MailOutbox::sentDirectory() / "000001.eml"); });
    std::stringstream pid;
    pid << std::ifstream(sleeper).rdbuf();
    if (!pid.str().empty()) ::kill(std::stoi(pid.str()), SIGKILL);
    EXPECT_TRUE(sent) << server_->log();
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
}

// While a slow mail program works, Send shows that the mail is being sent and
// takes no second press, and Cancel says the message still goes: the server
// gets the mail once.
TEST_F(MailSendingTest, SendTakesOnePressWhileTheProgramWorks) {
    startServer(MailServer::Answer::Take);
    const fs::path slow = scratch_ / "bin" / "slow";
    std::ofstream(slow) << "#!/bin/sh\nsleep 2\nexec '" << server_->sendmail().string() << "' \"$@\"\n";
    fs::permissions(slow, fs::perms::owner_all);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, slow.string());
    mailReport();
    ASSERT_NE(walker_->shown("Sending\u2026"), nullptr) << "Send shows that the mail is being sent";
    screen::render("mail-being-sent");
    walker_->click(walker_->shown("Sending\u2026"));
    walker_->handle();
    click("Cancel");
    ASSERT_TRUE(awaitOutside([] { return UIAlertController::frontmostAlert() != nullptr; }));
    EXPECT_EQ(UIAlertController::frontmostAlert()->title(), "Sending Mail");
    EXPECT_EQ(UIAlertController::frontmostAlert()->message(),
              "The message was handed to the mail program and still goes. This screen closes when the program has "
              "answered.");
    click("OK");
    EXPECT_NE(walker_->shown("Sending\u2026"), nullptr) << "the screen stays until the program answers";
    ASSERT_TRUE(awaitOutside([&] { return fs::exists(MailOutbox::sentDirectory() / "000001.eml"); })) << server_->log();
    walker_->handle();
    EXPECT_EQ(walker_->shown("Sending\u2026"), nullptr);
    EXPECT_EQ(server_->deliveries().size(), 1u) << server_->log();
    for (const auto& [id, times] : server_->deliveries()) EXPECT_EQ(times, 1) << id;
    EXPECT_TRUE(MailOutbox::messages().empty());
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
}
}  // namespace
