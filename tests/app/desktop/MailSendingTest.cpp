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

#include "platform/foundation/Container.h"
#include "platform/foundation/NSUserDefaults.h"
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
        fs::create_directories(scratch_ / "bin");
        fs::create_directories(scratch_ / "received");
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((scratch_ / "bin").string() + ":" + path_).c_str(), 1);
    }
    void TearDown() override {
        server_.reset();
        setenv("PATH", path_.c_str(), 1);
        WindowApp::TearDown();
    }

    // The SMTP server, taking messages or refusing them, and msmtp set up for it.
    void startServer(bool refusing) {
        const fs::path portFile = scratch_ / "port";
        server_ = std::make_unique<Started>(std::vector<std::string>{"/usr/bin/python3", DRIVLO_SMTP_SINK,
                                                                     portFile.string(), refusing ? "refuse" : "accept",
                                                                     (scratch_ / "received").string()},
                                            std::map<std::string, std::string>{}, scratch_ / "smtp.txt");
        ASSERT_TRUE(awaitOutside([&] { return fs::exists(portFile); })) << readText(scratch_ / "smtp.txt");
        const fs::path rc = scratch_ / "msmtprc";
        std::ofstream(rc) << "account default\nhost 127.0.0.1\nport " << readText(portFile)
                          << "\nfrom user@localhost\nauth off\ntls off\n";
        ::chmod(rc.c_str(), 0600);  // msmtp reads no file others may read
        const fs::path sendmail = scratch_ / "bin" / "sendmail";
        std::ofstream(sendmail) << "#!/bin/sh\nexec msmtp -C '" << rc.string() << "' \"$@\"\n";
        ::chmod(sendmail.c_str(), 0700);
    }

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
    fs::path received(const char* name) const { return scratch_ / "received" / name; }

    fs::path scratch_;
    std::string path_;
    std::unique_ptr<Started> server_;
};

// Switched on, the report reaches the SMTP server: its subject, its
// recipient, and the PDF on disk as its attachment; it leaves the Outbox.
TEST_F(MailSendingTest, WithSendingOnTheReportReachesTheServerWithItsPdf) {
    startServer(false);
    NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, "sendmail");
    mailReport();
    ASSERT_TRUE(awaitOutside([&] { return fs::exists(received("1.eml")) && MailOutbox::messages().empty(); }))
        << "the server got nothing; Outbox holds " << MailOutbox::messages().size() << "\n"
        << readText(scratch_ / "smtp.txt");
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
}

// A server that refuses: the person is told, and the mail stays in the Outbox.
// Switched off (the default), the mail only goes to the Outbox.
TEST_F(MailSendingTest, ARefusedOrUnsentMailStaysInTheOutbox) {
    struct Case {
        const char* name;
        const char* setting;  // nothing: the default
        bool alert;
    };
    for (const Case& c : {Case{"the server refuses", "sendmail", true}, Case{"sending is off", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        startServer(true);
        if (c.setting) NSUserDefaults::standardUserDefaults().setString(MailTransport::kSettingsKey, c.setting);
        mailReport();
        if (c.alert) {
            ASSERT_TRUE(awaitOutside([] { return UIAlertController::frontmostAlert() != nullptr; }));
            auto alert = UIAlertController::frontmostAlert();
            EXPECT_EQ(alert->title(), "Cannot Send Mail");
            // Plain words and the server's reply; msmtp's own (its settings file) only in the log.
            EXPECT_EQ(alert->message(),
                      "The mail server refused the message. The message was kept in the Outbox.\n\n"
                      "550 5.7.1 Relaying denied");
            screen::render("mail-refused-by-the-server");
            click("OK");
        }
        walker_->handle();
        ASSERT_EQ(MailOutbox::messages().size(), 1u);
        auto kept = ParsedMail::read(MailOutbox::messages()[0]);
        ASSERT_TRUE(kept);
        EXPECT_NE(kept->to.find(kRecipient), std::string::npos);
        EXPECT_FALSE(fs::exists(received("1.eml")));
        EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
        fs::remove_all(MailOutbox::directory());
        NSUserDefaults::standardUserDefaults().removeObjectForKey(MailTransport::kSettingsKey);
        server_.reset();
        std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers()[3])->popToRootViewControllerAnimated(false);
        walker_->handle();
    }
}
}  // namespace
