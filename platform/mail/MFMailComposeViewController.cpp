/*
 * Carries a mail from the filled-in screen to its outcome. The setters update one message and show
 * it in the form, whose buttons lead to finishWithResult. A sent mail is written to the outbox
 * first, then goes to the mail program, stays there because sending is off, or is reported as
 * failed. Each path that finishes the mail ends in tellDelegate, which records the outcome before
 * the delegate hears of it. The device settings are static and shared by every composer.
 */
#include "platform/mail/MFMailComposeViewController.h"

#include <atomic>

#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailDispatch.h"
#include "platform/mail/MailFailureText.h"
#include "platform/mail/MailOutbox.h"
#include "platform/mail/MailSetAside.h"
#include "platform/mail/MailTransport.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {
// The system's own alert, in a window above the application's (the mail
// screen that failed is going away under it). Without `key`, the application
// keeps its key window, so what it shows meanwhile still shows there.
void showOverEverything(const std::shared_ptr<UIAlertController>& alert, bool key = true) {
    auto& application = UIApplication::sharedApplication();
    auto windows = application.windowsFrontToBack();
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    alert->setAlertWindow(window);
    window->setRootViewController(std::make_shared<UIViewController>());
    // One level above the front window, so a front window at level 2 puts the alert at 3; with no
    // windows it goes one above normal.
    window->setWindowLevel(windows.empty() ? UIWindowLevelNormal + 1 : windows.front()->windowLevel() + 1);
    if (key) window->makeKeyAndVisible();
    else window->setHidden(false);
    window->rootViewController()->presentViewController(alert, true, nullptr);
}

std::atomic<bool>& deviceCanSendMail() {
    static std::atomic<bool> canSend{true};
    return canSend;
}

// An empty function means that no account address is set, so callers test it before calling it.
std::function<std::string()>& accountAddress() {
    static std::function<std::string()> address;
    return address;
}

// Whether this run has said that sending is off.
bool& toldSendingIsOff() {
    // Kept for the whole run and not per composer, so a second mail sent while sending is off
    // raises no further alert.
    static bool told = false;
    return told;
}

std::shared_ptr<UIAlertController> okAlert(const std::string& title, const std::string& message) {
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleCancel, nullptr));
    return alert;
}

// The message, and which messages still wait, for an alert.
std::string withWaiting(const std::string& message) {
    const auto waiting = MailFailureText::waiting(MailOutbox::waiting());
    return waiting.empty() ? message : message + "\n\n" + waiting;
}
}  // namespace

MFMailComposeViewController::MFMailComposeViewController() : form_(std::make_shared<MailComposeForm>()) {}

void MFMailComposeViewController::loadView() {
    // The form goes in once the composer is owned (containment needs shared_from_this).
    if (viewControllers().empty()) {
        // The composer owns the form and the form holds these actions, so capturing a shared_ptr
        // here would make a cycle that keeps both alive for good.
        std::weak_ptr<MFMailComposeViewController> weak =
            std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
        form_->setActions(
            [weak] {
                if (auto self = weak.lock()) self->finishWithResult(MFMailComposeResultCancelled);
            },
            [weak] {
                if (auto self = weak.lock()) self->finishWithResult(MFMailComposeResultSent);
            });
        // This also makes the controller list non-empty, so another loadView does not install the
        // form and its actions again.
        setViewControllers({form_}, false);
    }
    UINavigationController::loadView();
}

bool MFMailComposeViewController::canSendMail() { return deviceCanSendMail(); }
void MFMailComposeViewController::setCanSendMail(bool canSend) { deviceCanSendMail() = canSend; }
void MFMailComposeViewController::setAccountAddress(std::function<std::string()> address) {
    accountAddress() = std::move(address);
}
void MFMailComposeViewController::resetForTesting() {
    deviceCanSendMail() = true;
    accountAddress() = nullptr;
    toldSendingIsOff() = false;
    // The dispatcher keeps state of its own, so it is reset together with the settings held here.
    MailDispatch::resetForTesting();
}

void MFMailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    message_.toRecipients = std::move(recipients);
    form_->show(message_);
}

void MFMailComposeViewController::setSubject(std::string subject) {
    message_.subject = std::move(subject);
    form_->setTitle(message_.subject.empty() ? "New Message" : message_.subject);
    form_->show(message_);
}

void MFMailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
    form_->show(message_);
}

void MFMailComposeViewController::addAttachmentData(Bytes data, std::string mimeType, std::string fileName) {
    message_.attachments.push_back(MailAttachment{std::move(data), std::move(mimeType), std::move(fileName)});
    form_->show(message_);
}

void MFMailComposeViewController::addAttachmentFile(std::filesystem::path file, std::string mimeType,
                                                    std::string fileName) {
    // The data stays empty and the path is stored in its place, whereas addAttachmentData fills
    // the data and leaves the path empty.
    message_.attachments.push_back(MailAttachment{{}, std::move(mimeType), std::move(fileName), std::move(file)});
    form_->show(message_);
}

void MFMailComposeViewController::finishWithResult(MFMailComposeResult result) {
    // Until the program answers, no choice reaches the delegate from here: another Sent is dropped
    // silently, and any other result only raises the alert.
    if (sending_) {
        // The message is with the mail program: a second Send would send it twice.
        if (result != MFMailComposeResultSent)
            showOverEverything(okAlert("Sending Mail", "The message was handed to the mail program and still goes. "
                                                       "This screen closes when the program has answered."));
        return;
    }
    std::shared_ptr<NSError> error;
    // The edits are taken over before the recipients are checked, so an address the person has
    // just typed counts. A cancelled or failed result leaves the message without them.
    if (result == MFMailComposeResultSent || result == MFMailComposeResultSaved) form_->applyEdits(message_);
    if (result == MFMailComposeResultSent) {
        if (message_.toRecipients.empty()) {
            // Nobody to send it to, now or later: the person adds an address first.
            showOverEverything(okAlert("No Recipients", "Please enter an address in To: before sending."));
            return;
        }
        // A sender already on the message wins; otherwise the account is asked now, so a change of
        // account since the screen opened still takes effect.
        if (message_.senderAddress.empty() && accountAddress()) message_.senderAddress = accountAddress()();
        std::filesystem::path queued;
        // deliver returns the reason when it fails and nothing when it succeeds; on success,
        // queued names the message's file for the steps below. A failure here skips the mail
        // program and goes on to tellDelegate as Failed.
        if (auto failure = MailOutbox::deliver(message_, &queued)) {
            SystemLog::write("MFMailComposeViewController: the mail could not be sent: " + *failure);
            result = MFMailComposeResultFailed;
            error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed, *failure);
        } else {
            const auto transport = MailTransport::choice();
            // There are three cases: a program that can run gets the message and the answer comes
            // later; a program that is named but cannot run is a failure now; with sending off the
            // message is only kept, and the result stays Sent.
            if (transport.program) {
                // The delegate hears once the mail program has answered.
                sendFromOutbox(*transport.program, queued);
                return;
            }
            // Set before either remaining path reaches tellDelegate, which keeps an existing
            // outcome and so preserves the file's path.
            outcome_ = Outcome{result, "", queued, false, false, ""};
            if (!transport.off()) {
                failToSend("cannot run the mail program \"" + transport.named + "\": " + transport.problem, queued);
                return;
            }
            outcome_->keptWhileOff = true;
            if (!toldSendingIsOff()) {
                toldSendingIsOff() = true;
                showOverEverything(okAlert(
                    "Mail Sending Is Off",
                    withWaiting("Mail sending is not switched on for Drivlo on this computer, so the message was "
                                "kept in the Outbox (" + MailOutbox::directory().string() +
                                "). It is sent once mail sending is switched on.")));
            }
        }
    } else if (result == MFMailComposeResultFailed) {
        error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed,
                                         "The mail could not be sent.");
    }
    // Reached by Cancelled, Saved, Failed, a failed outbox write and a mail kept while sending is
    // off. The paths through the mail program report on their own and have already returned.
    tellDelegate(result, error);
}

void MFMailComposeViewController::tellDelegate(MFMailComposeResult result, const std::shared_ptr<NSError>& error) {
    // An outcome prepared by the caller keeps its file and flags; only the result, and the failure
    // text when there is an error, are written over it. All this comes before the delegate's call,
    // so the delegate can read outcome() inside it.
    if (!outcome_) outcome_ = Outcome{};
    outcome_->result = result;
    if (error) outcome_->failure = error->localizedDescription();
    // This shared_ptr keeps the composer alive through the call, even if the delegate dismisses it
    // and drops the last other reference.
    auto self = std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
    if (auto delegate = mailComposeDelegate()) delegate->didFinishWithResult(self, result, error);
}

void MFMailComposeViewController::sendFromOutbox(const std::filesystem::path& program,
                                                 const std::filesystem::path& queued) {
    // Raised before the dispatch, so a press of Send or Cancel from here on meets the check at the
    // top of finishWithResult.
    sending_ = true;
    form_->showSending(true);
    // The callback holds the composer strongly, so it still exists when the answer comes, even if
    // the screen has gone by then.
    auto self = std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
    MailDispatch::send(program, queued, [self, queued](const MailDispatch::Result& sent) {
        self->sending_ = false;
        self->form_->showSending(false);
        // Sent is provisional here: on both failure paths below, tellDelegate changes it to Failed
        // and keeps the file and the set-aside flag.
        self->outcome_ = Outcome{MFMailComposeResultSent, "", sent.file, false, sent.setAside, sent.notKept};
        // Tested before the plain failure, because a set-aside mail carries a failure too and
        // needs its own text, which names where the file went. This branch relies on failure being
        // present whenever setAside is true.
        if (sent.setAside) {
            self->tellFailed(MailSetAside::text(*sent.failure, sent.file), *sent.failure);
            return;
        }
        if (sent.failure) {
            self->failToSend(*sent.failure, queued);
            return;
        }
        self->tellDelegate(MFMailComposeResultSent, nullptr);
    });
}

void MFMailComposeViewController::failToSend(const std::string& failure, const std::filesystem::path& queued) {
    // The message stays in the Outbox; the person is told why in plain words,
    // the log keeps the program's own.
    SystemLog::writeEachLine(
        "MFMailComposeViewController: the mail " + queued.filename().string() + " could not be sent: ", failure);
    // The alert gets the plain wording, while the delegate's error keeps the program's raw text.
    tellFailed(MailFailureText::forProgramOutput(failure), failure);
}

void MFMailComposeViewController::tellFailed(const std::string& shown, const std::string& failure) {
    showOverEverything(okAlert("Cannot Send Mail", withWaiting(shown)));
    tellDelegate(MFMailComposeResultFailed,
                 NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed, failure));
}

// The listener captures nothing, so it works with no composer open and outlives any that was.
void MFMailComposeViewController::alertOnMailSetAside() {
    MailDispatch::setSetAsideListener([](const std::string& subject, const std::string& reason,
                                         const std::filesystem::path& file) {
        // It comes whenever a round's answer does, perhaps as the person opens a screen.
        showOverEverything(
            okAlert("Mail Set Aside", MailSetAside::text(reason, file, subject.empty() ? "(no subject)" : subject)),
            false);
    });
}
