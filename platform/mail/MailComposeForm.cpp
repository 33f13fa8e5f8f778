/*
 * Builds the editable page of a mail and carries its values both ways between a MailMessage and
 * the fields. show() keeps copies of the values and fill() puts them into the fields; until
 * viewDidLoad() has made the fields the copies just wait, and it ends by calling fill() itself.
 * layOut() then stacks the rows anew, since their number and heights depend on the subject and the
 * attachments. applyEdits() reads the fields back, using the kept body to tell an edit from the
 * text as given.
 */
#include "platform/mail/MailComposeForm.h"

#include <algorithm>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"

namespace {
constexpr CGFloat kRow = 44;
constexpr CGFloat kInset = 16;
constexpr CGFloat kCaption = 70;
constexpr CGFloat kBars = 100;  // the status and navigation bars above the page

std::string joined(const std::vector<std::string>& addresses) {
    std::string text;
    for (const auto& address : addresses) text += (text.empty() ? "" : ", ") + address;
    return text;
}

// Addresses as typed: separated by commas, semicolons or spaces.
std::vector<std::string> addressesIn(const std::string& text) {
    std::vector<std::string> addresses;
    std::string current;
    // The added comma closes the last address, which would otherwise be lost. In "a; b" the
    // semicolon stores a, the space finds nothing collected and stores nothing, and the added
    // comma stores b.
    for (char c : text + ",") {
        if (c == ',' || c == ';' || c == ' ' || c == '\t') {
            if (!current.empty()) addresses.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return addresses;
}

std::shared_ptr<UIView> hairline() {
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    return line;
}

std::shared_ptr<UILabel> caption(const std::string& text) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(TextMeasuring::systemFontOfSize(16));
    label->setTextColor(UIColor::colorWithWhite(0.55, 1));
    return label;
}
}  // namespace

MailComposeForm::MailComposeForm() {
    setTitle("New Message");
    setEdgesForExtendedLayout(UIRectEdgeNone);
}

void MailComposeForm::setActions(std::function<void()> cancel, std::function<void()> send) {
    cancel_ = std::move(cancel);
    send_ = std::move(send);
}

void MailComposeForm::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The buttons get a weak pointer because the form holds them in turn, and a strong one would
    // keep both alive. shared_from_this() needs the form to be owned by a shared_ptr already.
    std::weak_ptr<MailComposeForm> weak = std::static_pointer_cast<MailComposeForm>(shared_from_this());
    auto cancel = std::make_shared<UIBarButtonItem>("Cancel", UIBarButtonItemStylePlain, [weak] {
        if (auto self = weak.lock(); self && self->cancel_) self->cancel_();
    });
    cancel->setAnswersEscape();
    navigationItem()->setLeftBarButtonItem(cancel);
    sendItem_ = std::make_shared<UIBarButtonItem>("Send", UIBarButtonItemStyleDone, [weak] {
        if (auto self = weak.lock(); self && self->send_ && !self->sending_) self->send_();
    });
    navigationItem()->setRightBarButtonItem(sendItem_);
    // showSending() may have been called before the button existed; this gives the new button the
    // remembered state.
    showSending(sending_);
    to_ = std::make_shared<UITextField>();
    to_->setKeyboardType(UIKeyboardTypeEmailAddress);
    // The subject wraps onto more lines as a mail program's does, so a long
    // one is read whole.
    subject_ = std::make_shared<UITextView>();
    subject_->setScrollEnabled(false);
    subject_->setTextContainerInset(UIEdgeInsets{12, 0, 12, 0});
    subject_->setFont(TextMeasuring::systemFontOfSize(16));
    body_ = std::make_shared<UITextView>();
    body_->setFont(TextMeasuring::systemFontOfSize(16));
    to_->setFont(TextMeasuring::systemFontOfSize(16));
    fill();
}

void MailComposeForm::showSending(bool sending) {
    sending_ = sending;
    if (!sendItem_) return;
    sendItem_->setTitle(sending ? "Sending…" : "Send");
    sendItem_->setEnabled(!sending);
}

void MailComposeForm::show(const MailMessage& message) {
    recipients_ = message.toRecipients;
    subjectShown_ = message.subject;
    bodyShown_ = message.body;
    attachmentNames_.clear();
    for (const auto& attachment : message.attachments) attachmentNames_.push_back(attachment.fileName);
    fill();
}

void MailComposeForm::fill() {
    // The three fields are made together in viewDidLoad(), so to_ stands for all of them.
    if (!to_) return;
    to_->setText(joined(recipients_));
    subject_->setText(subjectShown_);
    body_->setText(bodyOnScreen());
    layOut();
}

std::string MailComposeForm::bodyOnScreen() const {
    // What the person types starts on a line of its own, not glued to the
    // given body's last line.
    if (bodyShown_.empty() || bodyShown_.back() == '\n') return bodyShown_;
    return bodyShown_ + "\n";
}

void MailComposeForm::applyEdits(MailMessage& message) const {
    if (!to_) return;
    message.toRecipients = addressesIn(to_->text());
    // The subject field wraps but a subject is one line: a typed Return
    // must not break the header.
    message.subject = subject_->text();
    std::replace_if(message.subject.begin(), message.subject.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // An HTML body stays as it came unless the user changed it.
    if (body_->text() != bodyOnScreen()) {
        // The comparison is with the text as shown: a given "Hi" stands in the view as "Hi\n", and
        // that added line end alone is no edit.
        message.body = body_->text();
        message.bodyIsHTML = false;
    }
}

void MailComposeForm::layOut() {
    // Earlier rows go first, or captions and lines of the last layout would stay behind the new
    // ones. The three fields outlive this, as members hold them too.
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    // The page lies under the bar; its height is set after it loads, so the
    // body reaches for the screen's.
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    CGFloat y = 0;
    const CGFloat width = screen.width;
    auto place = [&](const std::shared_ptr<UIView>& v, CGRect frame) {
        v->setFrame(frame);
        view()->addSubview(v);
        rows_.push_back(v);
    };
    auto fieldRow = [&](const std::string& name, const std::shared_ptr<UIView>& field, CGFloat height) {
        place(caption(name), CGRectMake(kInset, y, kCaption, kRow));
        place(field, CGRectMake(kInset + kCaption, y, width - 2 * kInset - kCaption, height));
        y += height;
        // The line lies on the row's lower edge and adds nothing to y, so the next row starts
        // right there.
        place(hairline(), CGRectMake(kInset, y, width - kInset, 0.5));
    };
    fieldRow("To:", to_, kRow);
    // Each line of the subject after its first widens the row.
    subject_->setFrame(CGRectMake(0, 0, width - 2 * kInset - kCaption, kRow));
    const UIEdgeInsets inset = subject_->textContainerInset();
    const CGFloat lines = TextMeasuring::sizeOfText(subject_->text(), subject_->font(), subject_->textWidth(), 0).height;
    // The insets add 24: text 40 high makes a row of 64, while text 19 high would make 43 and is
    // held at 44.
    fieldRow("Subject:", subject_, std::max(kRow, lines + inset.top + inset.bottom));
    for (const auto& fileName : attachmentNames_) {
        auto name = std::make_shared<UILabel>();
        name->setText(fileName);
        name->setFont(TextMeasuring::systemFontOfSize(15));
        name->setTextColor(UIColor::colorWithWhite(0.3, 1));
        place(name, CGRectMake(kInset, y, width - 2 * kInset, 36));
        y += 36;
        place(hairline(), CGRectMake(kInset, y, width - kInset, 0.5));
    }
    // The body takes what the page has left, less 8 above and 8 below. On a screen 480 high with
    // no attachments and a one-line subject y is 88, so it starts at 96 and is 480 - 100 - 88 - 16
    // = 276 high. Many rows could push that below zero, hence the least height of one row.
    place(body_, CGRectMake(kInset - 4, y + 8, width - 2 * kInset + 8, std::max<CGFloat>(kRow, screen.height - kBars - y - 16)));
}
