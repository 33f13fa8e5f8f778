#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/mail/MailMessage.h"
#include "platform/ui/UIViewController.h"

class UILabel;
class UITextField;
class UITextView;

// The mail screen's page: Cancel and Send on its bar, the subject as its title
// ("New Message" while empty), then the To and Subject fields, the names of
// the attachments and the body, all of which the user may edit; the body
// keeps a line of its own for the user's text after what was given.
class MailComposeForm : public UIViewController {
public:
    MailComposeForm();
    // What Cancel and Send do (the composer's choice of result).
    void setActions(std::function<void()> cancel, std::function<void()> send);

    // Shows `message` in the fields (when the page is loaded; else once it is).
    void show(const MailMessage& message);
    // While the mail is with the mail program, Send says "Sending…" and takes no press.
    void showSending(bool sending);
    // The user's edits of the fields written into `message` (nothing before the page is loaded).
    void applyEdits(MailMessage& message) const;

    void viewDidLoad() override;

private:
    void fill();
    void layOut();
    // The body as the text view shows it: the given body and a line for the person's text.
    std::string bodyOnScreen() const;

    std::function<void()> cancel_;
    std::function<void()> send_;
    bool sending_ = false;
    std::shared_ptr<class UIBarButtonItem> sendItem_;
    // What the fields were filled with (the attachments by name only: their data may be large).
    std::vector<std::string> recipients_;
    std::string subjectShown_;
    std::string bodyShown_;
    std::vector<std::string> attachmentNames_;
    std::shared_ptr<UITextField> to_;
    std::shared_ptr<UITextView> subject_;
    std::shared_ptr<UITextView> body_;
    std::vector<std::shared_ptr<UIView>> rows_;
};
