/*
 * Exercises the mail compose screen from its setup to the message written in the outbox. The
 * fixture builds a composer whose delegate records each finish; MailComposeDriver::finish, or a
 * tap on the presented screen's own button, ends it, and the message is then read back through
 * MailOutbox and ParsedMail. Later cases work on the outbox directly and check which names in its
 * folder count as messages. A composer holds its delegate weakly, so a test that wants the report
 * must keep the delegate alive. Presenting and dismissing run on the virtual clock, so
 * RunLoop::advance has to follow them.
 */
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
struct Finish {
    MFMailComposeResult result;
    std::shared_ptr<NSError> error;
    // True when the callback passed the composer that the fixture made last.
    bool sameController;
};

class RecordingDelegate : public MFMailComposeViewControllerDelegate {
public:
    // Weak, so that recording does not keep a composer alive once the test lets go of it.
    std::weak_ptr<MFMailComposeViewController> expected;
    std::vector<Finish> finishes;
    void didFinishWithResult(const std::shared_ptr<MFMailComposeViewController>& controller,
                             MFMailComposeResult result, const std::shared_ptr<NSError>& error) override {
        // An expired pointer locks to null, which compares unequal to a live controller, so a late
        // report from a stale composer cannot pass as the expected one.
        finishes.push_back({result, error, controller == expected.lock()});
    }
};

class MailComposerTest : public DrivloTest {
protected:
    // Each call points expected at the new composer, so sameController speaks for the latest one
    // only. The call also dereferences delegate_, so a test that drops the delegate must build its
    // composer first.
    std::shared_ptr<MFMailComposeViewController> composer(const std::string& subject = "Trip log") {
        auto mail = std::make_shared<MFMailComposeViewController>();
        mail->setMailComposeDelegate(delegate_);
        delegate_->expected = mail;
        mail->setSubject(subject);
        mail->setMessageBody("Line one.\n\nLine two, with ü.", false);
        mail->setToRecipients({"pat@example.com"});
        return mail;
    }
    // This is the owning reference: the composer's own is weak, so resetting this one leaves the
    // composer without a delegate.
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

Bytes everyByteValue() {
    Bytes data;
    // 7 is odd, so b * 7 mod 256 takes each of the 256 values once per round, and round shifts the
    // sequence by one. The 40 rounds give 10240 bytes, which leaves 1 over when divided by 3, so
    // the base64 text must end in a padded group.
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) data.push_back(static_cast<std::uint8_t>((b * 7 + round) & 0xff));
    return data;
}

TEST_F(MailComposerTest, ASentMailIsAnRfc5322MessageWithItsBodyAndBase64Attachment) {
    auto mail = composer("Drivlo Backup - 15-Mar-2024");
    mail->setToRecipients({"pat@example.com"});
    auto data = everyByteValue();
    mail->addAttachmentData(data, "application/drivlotrackerbackup", "Drivlo Backup - 15-Mar-2024.dlb");

    MailComposeDriver::finish(mail, MFMailComposeResultSent);

    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_EQ(delegate_->finishes[0].result, MFMailComposeResultSent);
    EXPECT_EQ(delegate_->finishes[0].error, nullptr);
    EXPECT_TRUE(delegate_->finishes[0].sameController);

    auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parent_path(), home() / "Outbox");
    auto parsed = ParsedMail::read(sent[0]);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->subject, "Drivlo Backup - 15-Mar-2024");
    EXPECT_EQ(parsed->from, "") << "no account: the mail program puts its own sender";
    EXPECT_EQ(parsed->to, "pat@example.com");
    // The Date line follows the fixture's virtual clock and not the machine's, which is why a
    // fixed time can be expected here.
    EXPECT_NE(parsed->date.find("15 Mar 2024 12:00:00"), std::string::npos) << parsed->date;
    EXPECT_FALSE(parsed->messageId.empty());
    EXPECT_EQ(parsed->bodyType, "text/plain");
    EXPECT_EQ(parsed->body, "Line one.\n\nLine two, with ü.");
    ASSERT_EQ(parsed->attachments.size(), 1u);
    const auto& part = parsed->attachments[0];
    EXPECT_EQ(part.mimeType, "application/drivlotrackerbackup");
    EXPECT_EQ(part.fileName, "Drivlo Backup - 15-Mar-2024.dlb");
    EXPECT_EQ(part.disposition, "attachment");
    EXPECT_EQ(part.transferEncoding, "base64");
    EXPECT_EQ(part.content, data);

    // Lines end in CRLF, as RFC 5322 wants.
    std::ifstream in(sent[0], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty line, two CRLFs in a row, is what separates the headers from the body.
    EXPECT_NE(text.find("\r\n\r\n"), std::string::npos);
    // The first line feed after "Subject:" must sit exactly one place behind the first carriage
    // return. With a bare line feed on that line the two positions would not agree.
    EXPECT_EQ(text.find("\n", text.find("Subject:")) - 1, text.find("\r", text.find("Subject:")));
}

TEST_F(MailComposerTest, AMailWithoutAttachmentIsOneTextPartAndMessagesAreNumberedInOrder) {
    auto first = composer("First");
    MailComposeDriver::finish(first, MFMailComposeResultSent);
    auto second = composer("Second");
    second->setMessageBody("<p>Hello</p>", true);
    // Neither the type nor the file name is usable here: the attachment must still be sent, with
    // the general binary type in place of the bad one.
    second->addAttachmentData({'a'}, "not a type", "");
    MailComposeDriver::finish(second, MFMailComposeResultSent);

    auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].filename(), "000001.eml");
    EXPECT_EQ(sent[1].filename(), "000002.eml");
    auto one = ParsedMail::read(sent[0]);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->subject, "First");
    EXPECT_EQ(one->to, "pat@example.com");
    EXPECT_TRUE(one->attachments.empty());
    auto two = ParsedMail::read(sent[1]);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->bodyType, "text/html");
    ASSERT_EQ(two->attachments.size(), 1u);
    EXPECT_EQ(two->attachments[0].mimeType, "application/octet-stream") << "a type that is not type/subtype";
}

TEST_F(MailComposerTest, OnlyASentMailReachesTheOutboxAndOnlyAFailureCarriesAnError) {
    struct Case {
        MFMailComposeResult result;
        bool errorExpected;
    };
    for (auto c : {Case{MFMailComposeResultCancelled, false}, Case{MFMailComposeResultSaved, false},
                   Case{MFMailComposeResultFailed, true}}) {
        // The recorder is shared by all the passes, so it is emptied to make finishes[0] the
        // report of this case.
        delegate_->finishes.clear();
        // The unnamed composer lives only to the end of this statement, so the delegate has to be
        // told before finish() returns for the checks below to see it.
        MailComposeDriver::finish(composer(), c.result);
        ASSERT_EQ(delegate_->finishes.size(), 1u);
        EXPECT_EQ(delegate_->finishes[0].result, c.result);
        ASSERT_EQ(delegate_->finishes[0].error != nullptr, c.errorExpected) << c.result;
        if (c.errorExpected) {
            EXPECT_EQ(delegate_->finishes[0].error->domain(), MFMailComposeErrorDomain);
            EXPECT_EQ(delegate_->finishes[0].error->code(), MFMailComposeErrorCodeSendFailed);
        }
    }
    // Checked once after the loop, so it covers all three results: a message from any one of them
    // would still be here.
    EXPECT_TRUE(MailOutbox::messages().empty());
}

TEST_F(MailComposerTest, AnOutboxThatCannotBeWrittenTurnsSendingIntoAFailure) {
    // An ordinary file takes the folder's name, so the outbox cannot be created or written. The
    // driver asks for Sent below, and the delegate must hear Failed with an error that has a text
    // to show.
    std::ofstream(home() / "Outbox") << "a file where the folder should be";
    MailComposeDriver::finish(composer(), MFMailComposeResultSent);
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_EQ(delegate_->finishes[0].result, MFMailComposeResultFailed);
    ASSERT_NE(delegate_->finishes[0].error, nullptr);
    EXPECT_FALSE(delegate_->finishes[0].error->localizedDescription().empty());
}

TEST_F(MailComposerTest, TheDelegateIsHeldWeaklyAndAComposerWithoutOneStillSends) {
    auto mail = composer();
    // The fixture held the last owning reference, so the recorder is destroyed here and the
    // composer's weak one turns null. This has to come after composer(), which writes to the
    // recorder.
    delegate_.reset();
    EXPECT_EQ(mail->mailComposeDelegate(), nullptr);
    MailComposeDriver::finish(mail, MFMailComposeResultSent);
    EXPECT_EQ(MailOutbox::messages().size(), 1u);
}

TEST_F(MailComposerTest, WhetherTheDeviceCanSendMailIsASettingThatTestsStartWithOn) {
    EXPECT_TRUE(MFMailComposeViewController::canSendMail());
    // The setting is static and so outlives any composer; resetForTesting() brings back the
    // default that later cases expect.
    MFMailComposeViewController::setCanSendMail(false);
    EXPECT_FALSE(MFMailComposeViewController::canSendMail());
    MFMailComposeViewController::resetForTesting();
    EXPECT_TRUE(MFMailComposeViewController::canSendMail());
}

TEST_F(MailComposerTest, ThePresentedMailScreenIsFoundAndTheDelegateDismissesIt) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);

    struct Dismissing : MFMailComposeViewControllerDelegate {
        void didFinishWithResult(const std::shared_ptr<MFMailComposeViewController>& controller,
                                 MFMailComposeResult, const std::shared_ptr<NSError>&) override {
            controller->dismissViewControllerAnimated(true, nullptr);
        }
    };
    // Kept in a local for the whole test: if it were passed as a temporary, the composer's weak
    // reference would be null before finish() could call it.
    auto dismissing = std::make_shared<Dismissing>();
    auto mail = std::make_shared<MFMailComposeViewController>();
    mail->setMailComposeDelegate(dismissing);
    mail->setSubject("Report");
    root->presentViewController(mail, true, nullptr);
    // The presentation is animated, so a second of virtual time passes before the screen is looked
    // up. The dismissal below is given the same time.
    RunLoop::main().advance(1.0);
    EXPECT_EQ(MailComposeDriver::presentedComposer(), mail);
    EXPECT_EQ(mail->topViewController()->title(), "Report");

    // The delegate answers this report by dismissing the composer, so once the animation has run
    // neither the driver nor the root may find it still presented.
    MailComposeDriver::finish(mail, MFMailComposeResultCancelled);
    RunLoop::main().advance(1.0);
    EXPECT_EQ(MailComposeDriver::presentedComposer(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The first view of class T under `root` that `accept` takes.
template <class T>
std::shared_ptr<T> findIn(const std::shared_ptr<UIView>& root, const std::function<bool(const T&)>& accept) {
    // The search goes depth first and tries the root itself before its subviews, so of several
    // matches the outermost on the earliest branch wins. The cast also takes classes derived from
    // T. The root must not be null, since its subviews are read when it does not match; a search
    // without a match gives null.
    if (auto typed = std::dynamic_pointer_cast<T>(root); typed && accept(*typed)) return typed;
    for (const auto& sub : root->subviews())
        if (auto found = findIn<T>(sub, accept)) return found;
    return nullptr;
}

CGPoint middleOf(const std::shared_ptr<UIView>& view) {
    // Converting to a null view gives window coordinates. The windows in these tests fill the
    // screen, so the point also serves as the screen position that tapScreen() takes.
    const CGRect frame = view->convertRect(view->bounds(), nullptr);
    return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
}

// The mail screen as a person meets it: its fields filled in, the attachment
// named, the fields editable, and Send and Cancel on its bar answering taps.
TEST_F(MailComposerTest, TheMailScreenShowsItsFieldsAndItsBarsSendSendsWhatTheUserEdited) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    // Cancel goes first on purpose of the final count: a message it left behind would make two in
    // the outbox after Send. Its pass also edits the fields, so edits alone must not send either.
    for (const char* choice : {"Cancel", "Send"}) {
        SCOPED_TRACE(choice);
        delegate_->finishes.clear();
        auto mail = composer("Drivlo - 2.0:Comments");
        mail->setToRecipients({"support@drivlo.example"});
        mail->addAttachmentData({'x'}, "text/csv", "Drivlo Report.csv");
        window->rootViewController()->presentViewController(mail, true, nullptr);
        RunLoop::main().advance(1.0);
        // The button's position is read from its frame further down, so the layout has to be
        // settled before that.
        window->layoutIfNeeded();

        auto view = mail->view();
        for (const char* words : {"To:", "Subject:", "Drivlo Report.csv"})
            EXPECT_NE(findIn<UILabel>(view, [&](const UILabel& l) { return l.text() == words; }), nullptr) << words;
        // Fields are found by the text they hold, so each lookup must come before typing changes
        // that text.
        auto to = findIn<UITextField>(view, [](const UITextField& f) { return f.text() == "support@drivlo.example"; });
        ASSERT_NE(to, nullptr);
        auto body = findIn<UITextView>(view, [](const UITextView& t) { return t.text().starts_with("Line one."); });
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(UITextInputDriver::beginEditing(to));
        // The text is typed at the end of the address already there, and the comma makes it a
        // second recipient: the header read back below holds both.
        UITextInputDriver::typeText(to, ", kim@drivlo.example");
        ASSERT_TRUE(UITextInputDriver::beginEditing(body));
        UITextInputDriver::typeText(body, "Thanks!");

        auto button = findIn<UIButton>(view, [&](const UIButton& b) { return b.currentTitle() == choice; });
        ASSERT_NE(button, nullptr);
        UITouchDriver::tapScreen(middleOf(button));
        ASSERT_EQ(delegate_->finishes.size(), 1u);
        // The recording delegate does not dismiss the screen, so the test does; otherwise the
        // second pass would present its composer over the first.
        mail->dismissViewControllerAnimated(false, nullptr);
        RunLoop::main().advance(1.0);
    }
    // The recorder was emptied at the start of the second pass, so this first entry is the report
    // of Send and not of Cancel.
    EXPECT_EQ(delegate_->finishes[0].result, MFMailComposeResultSent);
    auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 1u) << "only Send sends";
    auto parsed = ParsedMail::read(sent[0]);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->to, "support@drivlo.example, kim@drivlo.example");
    EXPECT_EQ(parsed->subject, "Drivlo - 2.0:Comments");
    EXPECT_EQ(parsed->body, "Line one.\n\nLine two, with \u00fc.\nThanks!") << "typed on a line of its own";
}
TEST_F(MailComposerTest, ALongSubjectWrapsSoItIsReadWhole) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    const std::string subject = "Drivlo Report - 01-Jan-2024 to 31-Dec-2024 for every vehicle and category";
    auto mail = composer(subject);
    mail->addAttachmentData({'x'}, "application/pdf", "Drivlo Report.pdf");
    window->rootViewController()->presentViewController(mail, true, nullptr);
    RunLoop::main().advance(1.0);
    window->layoutIfNeeded();

    auto view = mail->view();
    // The subject is looked up as a text view, which can wrap, while the To field in the test
    // above is a single-line text field.
    auto field = findIn<UITextView>(view, [&](const UITextView& t) { return t.text() == subject; });
    ASSERT_NE(field, nullptr);
    EXPECT_GT(field->frame().size.height, 44) << "the subject takes more than one line";
    // Half a point is allowed for rounding between the height of the text and the height of its
    // frame.
    EXPECT_LE(field->contentSize().height, field->frame().size.height + 0.5) << "no line is cut off";
    EXPECT_LE(CGRectGetMaxX(field->frame()), view->bounds().size.width);
    auto attachment = findIn<UILabel>(view, [](const UILabel& l) { return l.text() == "Drivlo Report.pdf"; });
    ASSERT_NE(attachment, nullptr);
    // The two frames compare directly only while both views have the same superview; moving one
    // into a container of its own would make this check meaningless.
    EXPECT_GE(attachment->frame().origin.y, CGRectGetMaxY(field->frame())) << "the rows below make room";

    // A Return typed into the wrapping field leaves the subject one line.
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));
    // The line break has to become a space, giving "... category again": a raw one would end the
    // Subject header in the middle of the text.
    UITextInputDriver::typeText(field, "\nagain");
    auto send = findIn<UIButton>(view, [](const UIButton& b) { return b.currentTitle() == "Send"; });
    ASSERT_NE(send, nullptr);
    UITouchDriver::tapScreen(middleOf(send));
    mail->dismissViewControllerAnimated(false, nullptr);
    RunLoop::main().advance(1.0);
    auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 1u);
    auto parsed = ParsedMail::read(sent[0]);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->subject, subject + " again");
}
}  // namespace

namespace {
std::shared_ptr<UIAlertController> frontAlert() { return UIAlertController::frontmostAlert(); }

void dismissAlerts() {
    // Alerts may be stacked, so the front one is asked for again after each dismissal. Virtual
    // time passes in between so that the dismissal is complete before the next look.
    while (auto alert = frontAlert()) {
        alert->dismissViewControllerAnimated(false, nullptr);
        RunLoop::main().advance(1.0);
    }
}

TEST_F(MailComposerTest, SendWithoutARecipientIsRefusedSayingSoAndTheScreenStays) {
    auto mail = composer();
    mail->setToRecipients({});
    // Sent is only what the driver asks for. Without a recipient the composer raises an alert and
    // reports nothing, so it stays usable, and the same object sends below once it has an address.
    MailComposeDriver::finish(mail, MFMailComposeResultSent);
    EXPECT_TRUE(delegate_->finishes.empty()) << "the mail screen stays for an address";
    EXPECT_TRUE(MailOutbox::messages().empty());
    ASSERT_NE(frontAlert(), nullptr);
    EXPECT_EQ(frontAlert()->title(), "No Recipients");
    EXPECT_EQ(frontAlert()->message(), "Please enter an address in To: before sending.");
    dismissAlerts();
    mail->setToRecipients({"pat@example.com"});
    MailComposeDriver::finish(mail, MFMailComposeResultSent);
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_EQ(delegate_->finishes[0].result, MFMailComposeResultSent);
}

// The person's account is the sender; with none, the mail program puts its own.
TEST_F(MailComposerTest, AMailGoesFromTheSignedInAccount) {
    // The other tests here set no account, which is why the first one expects an empty From.
    MFMailComposeViewController::setAccountAddress([] { return std::string("dana@example.org"); });
    MailComposeDriver::finish(composer(), MFMailComposeResultSent);
    ASSERT_EQ(MailOutbox::messages().size(), 1u);
    auto parsed = ParsedMail::read(MailOutbox::messages()[0]);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->from, "dana@example.org");
}

// Sending off: the screen closes as after a send, and the first mail put
// aside says so in plain words, once.
TEST_F(MailComposerTest, WithSendingOffTheFirstMailKeptSaysSoOnce) {
    auto first = composer("First");
    MailComposeDriver::finish(first, MFMailComposeResultSent);
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    // The delegate hears Sent even though the message was only kept; outcome() is what tells the
    // two apart and names the file.
    EXPECT_EQ(delegate_->finishes[0].result, MFMailComposeResultSent);
    ASSERT_TRUE(first->outcome());
    EXPECT_TRUE(first->outcome()->keptWhileOff);
    EXPECT_EQ(first->outcome()->file, MailOutbox::messages().at(0));
    ASSERT_NE(frontAlert(), nullptr);
    EXPECT_EQ(frontAlert()->title(), "Mail Sending Is Off");
    // rfind() with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with this text. Only the beginning is compared because the time the mail was
    // written follows the open parenthesis.
    EXPECT_EQ(frontAlert()->message().rfind(
                  "Mail sending is not switched on for Drivlo on this computer, so the message was kept in the Outbox (" +
                      MailOutbox::directory().string() + "). It is sent once mail sending is switched on.\n\n"
                      "Waiting in the Outbox: \"First\" (",
                  0),
              0u)
        << frontAlert()->message();
    dismissAlerts();
    // This is a different composer, so the fact that the notice was shown must be remembered
    // outside any single one.
    MailComposeDriver::finish(composer("Second"), MFMailComposeResultSent);
    EXPECT_EQ(frontAlert(), nullptr) << "said once";
    EXPECT_EQ(MailOutbox::messages().size(), 2u);
    const auto waiting = MailOutbox::waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].subject, "First");
    EXPECT_EQ(waiting[1].subject, "Second");
    // Each with the time it was written, as its Date line says to the second.
    for (const auto& mail : waiting) {
        ASSERT_TRUE(mail.date);
        // The time is held between the start of the test and now instead of to one exact value,
        // because dismissAlerts() moves the clock between the two mails.
        EXPECT_GE(mail.date->timeIntervalSince1970(), kStartTime);
        EXPECT_LE(mail.date->timeIntervalSince1970(), NSDate::date().timeIntervalSince1970());
    }
    // Equal times are allowed, since the Date line counts whole seconds and two mails may fall
    // within one.
    EXPECT_LE(waiting[0].date->timeIntervalSince1970(), waiting[1].date->timeIntervalSince1970());
}

// Names another program left in the Outbox are not the application's own:
// they are neither sent nor counted, and numbering goes on from its own.
TEST_F(MailComposerTest, NamesThatAreNotTheOutboxsOwnAreLeftAlone) {
    struct Case {
        const char* name;
        const char* next;  // the number the next message takes
    };
    // The names probe how a number is read. The first is too large for 64 bits and the second is
    // the largest signed 64-bit value, so adding one would overflow. The next three have a stray
    // letter, a seventh digit after leading zeros, and too few digits. 999999999.eml has a number
    // but does not move the numbering, while 000041.eml does: 41 + 1 gives 000042.eml.
    for (const Case& c : {Case{"99999999999999999999.eml", "000001.eml"}, Case{"9223372036854775807.eml", "000001.eml"},
                          Case{"000001x.eml", "000001.eml"}, Case{"0000007.eml", "000001.eml"},
                          Case{"12.eml", "000001.eml"}, Case{"999999999.eml", "000001.eml"},
                          Case{"000041.eml", "000042.eml"}}) {
        SCOPED_TRACE(c.name);
        // Each case must start with nothing but its own planted file. A 000001.eml left by the
        // case before would push the next number to 000002.eml.
        fs::remove_all(MailOutbox::directory());
        fs::create_directories(MailOutbox::directory());
        std::ofstream(MailOutbox::directory() / c.name) << "Subject: left here\r\n\r\n";
        fs::path written;
        MailMessage message;
        message.toRecipients = {"pat@example.com"};
        ASSERT_EQ(MailOutbox::deliver(message, &written), std::nullopt);
        EXPECT_EQ(written.filename(), c.next);
        auto listed = MailOutbox::messages();
        EXPECT_NE(std::find(listed.begin(), listed.end(), written), listed.end());
        // These two planted names are listed as messages beside the new one, so the list holds 2;
        // with the others it holds the new one alone. 999999999.eml is thus listed even though
        // numbering passes it over.
        const bool own = std::string(c.name) == "000041.eml" || std::string(c.name) == "999999999.eml";
        EXPECT_EQ(listed.size(), own ? 2u : 1u);
    }
}

// A FIFO or a link under one of the outbox's names is no message: listing and
// naming what waits neither open it (a FIFO would hold them) nor count it.
TEST_F(MailComposerTest, WhatIsNoFileUnderAnOutboxNameIsNotAMessage) {
    fs::create_directories(MailOutbox::directory());
    ASSERT_EQ(::mkfifo((MailOutbox::directory() / "000001.eml").c_str(), 0600), 0);
    // A check that follows links would take this for a regular file wherever the target exists, so
    // the link itself has to be looked at.
    fs::create_symlink("/etc/hostname", MailOutbox::directory() / "000002.eml");
    MailMessage message;
    message.subject = "Kept";
    message.toRecipients = {"pat@example.com"};
    fs::path written;
    ASSERT_EQ(MailOutbox::deliver(message, &written), std::nullopt);
    // The number given to the new message is left open; what counts is that deliver() finds a free
    // name beside the two occupied ones and that nothing else is listed.
    EXPECT_EQ(MailOutbox::messages(), std::vector<fs::path>{written});
    // Naming what waits means reading subjects out of the files, so this call would hang on the
    // FIFO if it opened it.
    ASSERT_EQ(MailOutbox::waiting().size(), 1u);
    EXPECT_EQ(MailOutbox::waiting()[0].subject, "Kept");
}
}  // namespace
