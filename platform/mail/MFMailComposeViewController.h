#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mail/MFMailComposeViewControllerDelegate.h"
#include "platform/mail/MailComposeForm.h"
#include "platform/mail/MailMessage.h"
#include "platform/ui/UINavigationController.h"

// The system's mail screen, filled in by the application and then left to the
// user, who may edit it (MailComposeForm) and sends, saves, cancels or fails
// (MailComposeDriver plays the user; Send and Cancel on the bar do the same).
// A sent mail lands in the outbox (MailOutbox). Made with std::make_shared.
class MFMailComposeViewController : public UINavigationController {
public:
    MFMailComposeViewController();

    // Whether the device has a mail account. A device setting: true until a
    // test or the demo says otherwise.
    static bool canSendMail();
    static void setCanSendMail(bool canSend);
    // The device's mail account: the address every mail the person sends
    // goes from, asked at each send; empty (or none set) leaves the sender to
    // the mail program.
    static void setAccountAddress(std::function<std::string()> address);
    // A kept message the server refused for good in a later round is told in
    // an alert of its own, once, with its subject and the server's reply.
    static void alertOnMailSetAside();
    // Back to a device with a mail account and no address (tests).
    static void resetForTesting();

    // What came of the mail once the delegate has heard (nothing before, and
    // nothing while the mail program has it): the result, why it failed, the
    // message's file (in the Outbox, in "Sent" once the mail program took it,
    // or set aside; empty when it was sent and could not be kept, `notKept`
    // saying why), whether it was only kept because sending is off, and
    // whether the server refused it for good.
    struct Outcome {
        MFMailComposeResult result = MFMailComposeResultCancelled;
        std::string failure;
        std::filesystem::path file;
        bool keptWhileOff = false;
        bool setAside = false;
        std::string notKept;
    };
    const std::optional<Outcome>& outcome() const { return outcome_; }

    std::shared_ptr<MFMailComposeViewControllerDelegate> mailComposeDelegate() const {
        return mailComposeDelegate_.lock();
    }
    // Held weakly, as the platform holds it.
    void setMailComposeDelegate(std::weak_ptr<MFMailComposeViewControllerDelegate> delegate) {
        mailComposeDelegate_ = std::move(delegate);
    }

    void setToRecipients(std::vector<std::string> recipients);
    // Also the screen's title ("New Message" while empty).
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    // Added in order; a mail may carry several.
    void addAttachmentData(Bytes data, std::string mimeType, std::string fileName);
    // The same with the content of a file, read only when the mail is sent.
    void addAttachmentFile(std::filesystem::path file, std::string mimeType, std::string fileName);

    // What the screen holds now (the user's edits once the mail is sent).
    const MailMessage& message() const { return message_; }

    void loadView() override;

private:
    friend class MailComposeDriver;
    // The user's choice: a sent mail is written to the outbox first (when that
    // fails the result becomes MFMailComposeResultFailed with the reason);
    // then the delegate hears the result. The screen stays until it is dismissed.
    // A mail without a recipient is not sent: an alert says so and the screen stays.
    // With mail sending switched on (MailTransport), a sent mail then goes from the
    // outbox to the mail program, and the delegate hears once it has answered: sent
    // (the message leaves the outbox) or failed (it stays, and an alert says why).
    // With sending off the screen closes as after a send, and the first time in a
    // run an alert says that the message was only kept in the Outbox.
    // Once sent, Send shows that the mail is being sent and takes no second
    // press, and Cancel says that the message still goes.
    void finishWithResult(MFMailComposeResult result);
    void sendFromOutbox(const std::filesystem::path& program, const std::filesystem::path& queued);
    void failToSend(const std::string& failure, const std::filesystem::path& queued);
    // The alert saying `shown`, and the delegate hears of the failure the program gave.
    void tellFailed(const std::string& shown, const std::string& failure);
    void tellDelegate(MFMailComposeResult result, const std::shared_ptr<NSError>& error);

    std::weak_ptr<MFMailComposeViewControllerDelegate> mailComposeDelegate_;
    MailMessage message_;
    std::shared_ptr<MailComposeForm> form_;
    std::optional<Outcome> outcome_;
    // Sent and with the mail program, not answered yet.
    bool sending_ = false;
};
