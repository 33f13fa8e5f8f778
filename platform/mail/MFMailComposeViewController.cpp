#include "platform/mail/MFMailComposeViewController.h"

#include <atomic>

#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailFailureText.h"
#include "platform/mail/MailOutbox.h"
#include "platform/mail/MailTransport.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {
// The system's own alert, in a window above the application's (the mail
// screen that failed is going away under it).
void showOverEverything(const std::shared_ptr<UIAlertController>& alert) {
    auto& application = UIApplication::sharedApplication();
    auto windows = application.windowsFrontToBack();
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    alert->setAlertWindow(window);
    window->setRootViewController(std::make_shared<UIViewController>());
    window->setWindowLevel(windows.empty() ? UIWindowLevelNormal + 1 : windows.front()->windowLevel() + 1);
    window->makeKeyAndVisible();
    window->rootViewController()->presentViewController(alert, true, nullptr);
}

std::atomic<bool>& deviceCanSendMail() {
    static std::atomic<bool> canSend{true};
    return canSend;
}
}  // namespace

MFMailComposeViewController::MFMailComposeViewController() : form_(std::make_shared<MailComposeForm>()) {}

void MFMailComposeViewController::loadView() {
    // The form goes in once the composer is owned (containment needs shared_from_this).
    if (viewControllers().empty()) {
        std::weak_ptr<MFMailComposeViewController> weak =
            std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
        form_->setActions(
            [weak] {
                if (auto self = weak.lock()) self->finishWithResult(MFMailComposeResultCancelled);
            },
            [weak] {
                if (auto self = weak.lock()) self->finishWithResult(MFMailComposeResultSent);
            });
        setViewControllers({form_}, false);
    }
    UINavigationController::loadView();
}

bool MFMailComposeViewController::canSendMail() { return deviceCanSendMail(); }
void MFMailComposeViewController::setCanSendMail(bool canSend) { deviceCanSendMail() = canSend; }
void MFMailComposeViewController::resetForTesting() { deviceCanSendMail() = true; }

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
    message_.attachments.push_back(MailAttachment{{}, std::move(mimeType), std::move(fileName), std::move(file)});
    form_->show(message_);
}

void MFMailComposeViewController::finishWithResult(MFMailComposeResult result) {
    std::shared_ptr<NSError> error;
    if (result == MFMailComposeResultSent || result == MFMailComposeResultSaved) form_->applyEdits(message_);
    if (result == MFMailComposeResultSent) {
        std::filesystem::path queued;
        if (auto failure = MailOutbox::deliver(message_, &queued)) {
            SystemLog::write("MFMailComposeViewController: the mail could not be sent: " + *failure);
            result = MFMailComposeResultFailed;
            error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed, *failure);
        } else if (auto program = MailTransport::program()) {
            // The delegate hears once the mail program has answered.
            sendFromOutbox(*program, queued);
            return;
        }
    } else if (result == MFMailComposeResultFailed) {
        error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed,
                                         "The mail could not be sent.");
    }
    tellDelegate(result, error);
}

void MFMailComposeViewController::tellDelegate(MFMailComposeResult result, const std::shared_ptr<NSError>& error) {
    auto self = std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
    if (auto delegate = mailComposeDelegate()) delegate->didFinishWithResult(self, result, error);
}

void MFMailComposeViewController::sendFromOutbox(const std::filesystem::path& program,
                                                 const std::filesystem::path& queued) {
    auto self = std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
    MailTransport::send(program, queued, [self, queued](std::optional<std::string> failure) {
        if (!failure) {
            // Sent: out of the Outbox, kept among the sent messages.
            MailOutbox::markSent(queued);
            self->tellDelegate(MFMailComposeResultSent, nullptr);
            return;
        }
        // The message stays in the Outbox; the person is told why in plain words,
        // the log keeps the program's own.
        SystemLog::write("MFMailComposeViewController: the mail could not be sent: " + *failure);
        auto alert = UIAlertController::alertControllerWithTitle(
            "Cannot Send Mail", MailFailureText::forProgramOutput(*failure), UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleCancel, nullptr));
        showOverEverything(alert);
        self->tellDelegate(MFMailComposeResultFailed,
                           NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed, *failure));
    });
}
