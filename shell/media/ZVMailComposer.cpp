/*
 * Turns a subject, body text, recipients and an optional attachment into a mail screen ready to
 * present. Both factories first go through one helper, which asks the device whether it can send
 * mail and hands back an unfilled composer when it cannot; only then is the attachment added, as
 * bytes or as a file path. The composer acts as its own platform delegate, so the closing of the
 * screen arrives here and is passed on before the screen dismisses itself.
 */
#include "shell/media/ZVMailComposer.h"

#include "platform/foundation/StringFormat.h"
#include "store/AppConstants.h"

std::optional<ZVMailComposer::AttachmentKind> ZVMailComposer::attachmentKindFor(const std::string& fileType,
                                                                              const std::string& subject) {
    if (fileType == "PDF") return AttachmentKind{"application/pdf", stringWithFormat("%@ Report.pdf", "Drivlo")};
    if (fileType == "CSV") return AttachmentKind{"application/csv", stringWithFormat("%@ Report.csv", "Drivlo")};
    // From here on the name follows the subject, which the two report types above ignore: "Trip
    // log" with "ZIP" gives "Trip log.zip".
    if (fileType == "TXT") return AttachmentKind{"application/txt", stringWithFormat("%@.txt", subject)};
    if (fileType == "ZIP") return AttachmentKind{"application/zip", stringWithFormat("%@.zip", subject)};
    if (fileType == "DLB")
        return AttachmentKind{"application/drivlotrackerbackup", stringWithFormat("%@.dlb", subject)};
    return std::nullopt;
}

namespace {
// The composer filled in without its attachment; empty when the device cannot send mail.
std::shared_ptr<ZVMailComposer> compose(const std::string& subject, const std::string& emailText,
                                        const std::vector<std::string>& toAddress);
}  // namespace

std::shared_ptr<ZVMailComposer> ZVMailComposer::initWithSubject(const std::string& subject,
                                                                const std::string& emailText,
                                                                const std::string& /*title*/,
                                                                const std::vector<std::string>& toAddress,
                                                                const std::optional<Bytes>& attachment,
                                                                const std::string& fileType) {
    auto composer = compose(subject, emailText, toAddress);
    // The test is on the optional, so present but empty bytes are still passed on. An unknown file
    // type drops the attachment and leaves the rest of the mail filled in.
    if (composer->canSendMail_ && attachment) {
        if (auto kind = attachmentKindFor(fileType, subject))
            composer->addAttachmentData(*attachment, kind->mimeType, kind->fileName);
    }
    return composer;
}

std::shared_ptr<ZVMailComposer> ZVMailComposer::initWithSubject(
    const std::string& subject, const std::string& emailText, const std::string& /*title*/,
    const std::vector<std::string>& toAddress, const std::optional<std::filesystem::path>& attachmentFile,
    const std::string& fileType) {
    auto composer = compose(subject, emailText, toAddress);
    // Only the path is handed over, so the file has to stay in place until the mail is sent.
    if (composer->canSendMail_ && attachmentFile) {
        if (auto kind = attachmentKindFor(fileType, subject))
            composer->addAttachmentFile(*attachmentFile, kind->mimeType, kind->fileName);
    }
    return composer;
}

namespace {
std::shared_ptr<ZVMailComposer> compose(const std::string& subject, const std::string& emailText,
                                        const std::vector<std::string>& toAddress) {
    auto composer = std::make_shared<ZVMailComposer>();
    composer->navigationBar()->setTintColor(AppConstants::app_theme_color());
    composer->canSendMail_ = MFMailComposeViewController::canSendMail();
    // Leaving here means no delegate, recipients or text are set; only the first tint has been
    // applied.
    if (!composer->canSendMail_) return composer;

    // Set here and not in a constructor, because a shared pointer to the composer exists only once
    // make_shared has returned.
    composer->setMailComposeDelegate(std::static_pointer_cast<MFMailComposeViewControllerDelegate>(composer));
    composer->navigationBar()->setTintColor(AppConstants::app_navBar_title_color_highlight());
    composer->setToRecipients(toAddress);
    composer->setSubject(subject);
    // False marks the body as plain text, so any HTML in it would show as typed.
    composer->setMessageBody(emailText, false);
    return composer;
}
}  // namespace

void ZVMailComposer::didFinishWithResult(const std::shared_ptr<MFMailComposeViewController>& /*controller*/,
                                         MFMailComposeResult /*result*/, const std::shared_ptr<NSError>& error) {
    // The result is not passed on, so the delegate learns of an error but cannot tell sent from
    // cancelled. It is called before the dismissal starts.
    if (mailComposeDelegate_) mailComposeDelegate_->didFinishWithResult(error);
    dismissViewControllerAnimated(true, nullptr);
}

void ZVMailComposer::viewDidLoad() {
    MFMailComposeViewController::viewDidLoad();
    setNeedsStatusBarAppearanceUpdate();
}
