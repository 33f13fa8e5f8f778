#include "platform/mail/MFMailComposeViewController.h"

#include <atomic>

#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailOutbox.h"

namespace {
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
        if (auto failure = MailOutbox::deliver(message_)) {
            SystemLog::write("MFMailComposeViewController: the mail could not be sent: " + *failure);
            result = MFMailComposeResultFailed;
            error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed, *failure);
        }
    } else if (result == MFMailComposeResultFailed) {
        error = NSError::errorWithDomain(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed,
                                         "The mail could not be sent.");
    }
    auto self = std::static_pointer_cast<MFMailComposeViewController>(shared_from_this());
    if (auto delegate = mailComposeDelegate()) delegate->didFinishWithResult(self, result, error);
}
