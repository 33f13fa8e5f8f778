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

MFMailComposeViewController::MFMailComposeViewController() : form_(std::make_shared<UIViewController>()) {
    form_->setTitle("New Message");
}

void MFMailComposeViewController::loadView() {
    // The form goes in once the composer is owned (containment needs shared_from_this).
    if (viewControllers().empty()) setViewControllers({form_}, false);
    UINavigationController::loadView();
}

bool MFMailComposeViewController::canSendMail() { return deviceCanSendMail(); }
void MFMailComposeViewController::setCanSendMail(bool canSend) { deviceCanSendMail() = canSend; }
void MFMailComposeViewController::resetForTesting() { deviceCanSendMail() = true; }

void MFMailComposeViewController::setSubject(std::string subject) {
    message_.subject = std::move(subject);
    form_->setTitle(message_.subject.empty() ? "New Message" : message_.subject);
}

void MFMailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
}

void MFMailComposeViewController::addAttachmentData(Bytes data, std::string mimeType, std::string fileName) {
    message_.attachments.push_back(MailAttachment{std::move(data), std::move(mimeType), std::move(fileName)});
}

void MFMailComposeViewController::addAttachmentFile(std::filesystem::path file, std::string mimeType,
                                                    std::string fileName) {
    message_.attachments.push_back(MailAttachment{{}, std::move(mimeType), std::move(fileName), std::move(file)});
}

void MFMailComposeViewController::finishWithResult(MFMailComposeResult result) {
    std::shared_ptr<NSError> error;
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
