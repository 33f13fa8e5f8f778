/*
 * Builds mail composers from a file type word and checks the message they carry, then presents
 * them in a real window and plays each way a user can end the mail. MailComposeDriver stands for
 * the user, RunLoop::advance lets presentation and dismissal finish, and MailOutbox shows what was
 * sent. The last test also follows ownership: the composer keeps its delegate alive, and both go
 * once it is dismissed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "shell/media/ZVMailComposer.h"
#include "tests/support/TestEnvironment.h"

namespace {
using ZVMailComposerTest = DrivloTest;

// Null errors are stored too, so the size of the list counts the calls and not just the failures.
struct RecordingMailDelegate : ZVMailComposerDelegate {
    std::vector<std::shared_ptr<NSError>> errors;
    void didFinishWithResult(const std::shared_ptr<NSError>& error) override { errors.push_back(error); }
};

// The zero and 0xff bytes would reveal an attachment that was cut at a terminator or converted as
// text.
const Bytes kData{'d', 'l', 'b', 0, 0xff};

// The subject matters beyond the mail itself, since TXT, ZIP and DLB attachments take their file
// name from it. Each call gets its own copy of kData, so moving it on leaves the constant intact.
std::shared_ptr<ZVMailComposer> compose(const std::string& fileType, std::optional<Bytes> data = kData) {
    return ZVMailComposer::initWithSubject("Drivlo Backup - 15-Mar-2024", "Body text", "Drivlo", {"a@example.com"},
                                           std::move(data), fileType);
}

TEST_F(ZVMailComposerTest, TheFileTypeWordChoosesTheAttachmentTypeAndName) {
    struct Case {
        std::string word;
        std::string mimeType;
        std::string fileName;  // "" for no attachment
    };
    // PDF and CSV get a fixed report name, the other known types the subject plus an extension.
    // The words are case-sensitive: "dlb" yields no attachment although "DLB" does.
    const std::vector<Case> cases = {
        {"PDF", "application/pdf", "Drivlo Report.pdf"},
        {"CSV", "application/csv", "Drivlo Report.csv"},
        {"TXT", "application/txt", "Drivlo Backup - 15-Mar-2024.txt"},
        {"ZIP", "application/zip", "Drivlo Backup - 15-Mar-2024.zip"},
        {"DLB", "application/drivlotrackerbackup", "Drivlo Backup - 15-Mar-2024.dlb"},
        {"dlb", "", ""},
        {"XLS", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto composer = compose(c.word);
        const auto& attachments = composer->message().attachments;
        // Leaves the loop body early because the checks below index the first attachment.
        if (c.fileName.empty()) {
            EXPECT_TRUE(attachments.empty()) << c.word;
            continue;
        }
        ASSERT_EQ(attachments.size(), 1u) << c.word;
        EXPECT_EQ(attachments[0].mimeType, c.mimeType);
        EXPECT_EQ(attachments[0].fileName, c.fileName);
        EXPECT_EQ(attachments[0].data, kData);
    }
}

TEST_F(ZVMailComposerTest, AComposerIsFilledOnlyWhenTheDeviceCanSendMail) {
    auto filled = compose("DLB");
    EXPECT_TRUE(filled->canSendMail_);
    EXPECT_EQ(filled->message().subject, "Drivlo Backup - 15-Mar-2024");
    EXPECT_EQ(filled->message().body, "Body text");
    EXPECT_FALSE(filled->message().bodyIsHTML);
    EXPECT_EQ(filled->message().toRecipients, std::vector<std::string>{"a@example.com"});
    EXPECT_TRUE(compose("DLB", std::nullopt)->message().attachments.empty()) << "no data, no attachment";

    // This is a static setting and not part of one composer, so it is switched off only after the
    // filled composers have been checked.
    MFMailComposeViewController::setCanSendMail(false);
    auto empty = compose("DLB");
    EXPECT_FALSE(empty->canSendMail_);
    EXPECT_EQ(empty->message().subject, "");
    EXPECT_TRUE(empty->message().attachments.empty());
    // A composer that cannot send is left without a mail delegate as well as without content.
    EXPECT_EQ(empty->mailComposeDelegate(), nullptr);
}

TEST_F(ZVMailComposerTest, TheDelegateHearsNilUnlessSendingFailedAndTheComposerDismissesItself) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    for (auto result : {MFMailComposeResultSent, MFMailComposeResultSaved, MFMailComposeResultCancelled,
                        MFMailComposeResultFailed}) {
        auto delegate = std::make_shared<RecordingMailDelegate>();
        std::weak_ptr<RecordingMailDelegate> weakDelegate = delegate;
        {
            // The inner scope drops the local pointer to the composer, so afterwards only the
            // presentation keeps it alive, and through it the delegate.
            auto composer = compose("DLB");
            composer->mailComposeDelegate_ = delegate;
            delegate.reset();  // the composer alone keeps it
            root->presentViewController(composer, true, nullptr);
            RunLoop::main().advance(1.0);
        }
        auto shown = MailComposeDriver::presentedComposer();
        ASSERT_NE(shown, nullptr);
        ASSERT_FALSE(weakDelegate.expired());
        MailComposeDriver::finish(shown, result);
        // Exactly one call is expected for each result, including a cancelled mail.
        ASSERT_EQ(weakDelegate.lock()->errors.size(), 1u);
        // Compares two booleans: an error must be present for the failed result and absent for the
        // other three.
        EXPECT_EQ(weakDelegate.lock()->errors[0] != nullptr, result == MFMailComposeResultFailed) << result;
        // This pointer would keep the composer, and so the delegate, alive past the dismissal and
        // make the expired() check below fail.
        shown.reset();
        RunLoop::main().advance(1.0);
        EXPECT_EQ(root->presentedViewController(), nullptr) << result;
        EXPECT_TRUE(weakDelegate.expired()) << "the delegate goes with the dismissed composer";
    }
    // Four composers were finished, but a saved, cancelled or failed mail must not reach the
    // outbox.
    EXPECT_EQ(MailOutbox::messages().size(), 1u) << "only the sent mail";
}
}  // namespace
