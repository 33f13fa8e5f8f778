#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mail/MFMailComposeViewController.h"
#include "shell/media/ZVMailComposerDelegate.h"

// The platform mail screen filled in for one of the system's mails (log,
// backup, support, report), with at most one attachment whose type and file
// name follow from a file-type word. It reports to its delegate and dismisses
// itself when the user is done.
class ZVMailComposer : public MFMailComposeViewController, public MFMailComposeViewControllerDelegate {
public:
    // Fills the composer only when the device can send mail; a composer made on
    // a device that cannot is empty and says so in canSendMail_. `title` is not
    // used. Attachment types by `fileType` (compared exactly): "PDF"
    // (application/pdf, "Drivlo Report.pdf"), "CSV" (application/csv,
    // "Drivlo Report.csv"), "TXT" (application/txt, "<subject>.txt"), "ZIP"
    // (application/zip, "<subject>.zip"), "DLB" (application/drivlotrackerbackup,
    // "<subject>.dlb"); any other word attaches nothing.
    static std::shared_ptr<ZVMailComposer> initWithSubject(const std::string& subject, const std::string& emailText,
                                                           const std::string& title,
                                                           const std::vector<std::string>& toAddress,
                                                           const std::optional<Bytes>& attachment,
                                                           const std::string& fileType);

    // The same with the attachment read from a file when the mail is sent, not
    // held in memory; no file, no attachment.
    static std::shared_ptr<ZVMailComposer> initWithSubject(const std::string& subject, const std::string& emailText,
                                                           const std::string& title,
                                                           const std::vector<std::string>& toAddress,
                                                           const std::optional<std::filesystem::path>& attachmentFile,
                                                           const std::string& fileType);

    // The MIME type and file name of an attachment of `fileType`; nothing for a word outside the table.
    struct AttachmentKind {
        std::string mimeType;
        std::string fileName;
    };
    static std::optional<AttachmentKind> attachmentKindFor(const std::string& fileType, const std::string& subject);

    // Whether the device could send mail when the composer was made; callers
    // present the composer only when it is true.
    bool canSendMail_ = false;
    // Told when the mail screen closes; held strongly, so it lives as long as the composer.
    std::shared_ptr<ZVMailComposerDelegate> mailComposeDelegate_;

    // Tells mailComposeDelegate_ the error, then dismisses itself, animated.
    void didFinishWithResult(const std::shared_ptr<MFMailComposeViewController>& controller,
                             MFMailComposeResult result, const std::shared_ptr<NSError>& error) override;
    void viewDidLoad() override;
};
