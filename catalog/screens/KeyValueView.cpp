/*
 * Draws key/value rows as text fields in a scroll view and writes the typed text back into the
 * same row objects. A field's tag, kFieldTag plus its row index, ties the parts together: it gives
 * the length limit, the row to write to and the next field to focus. Text reaches its row when
 * editing ends, so getKeyValuearray() first ends the editing of the focused field. textFieldTag_
 * remembers which field last began editing, for the Done bar and for dragging.
 */
#include "catalog/screens/KeyValueView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UTF16Text.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kRowHeight = 50;

// The longest text a row takes (0: no limit): name, e-mail, phone, mobile and zip.
std::size_t limitOf(long tag) {
    // The limits follow the order of the rows: 1002 and 1003 are the third and fourth row, since
    // tags start at 1000. Reordering the rows of a form means changing these cases.
    switch (tag) {
        case 1000: return 64;
        case 1001: return 320;
        case 1002:
        case 1003: return 15;
        case 1008: return 25;
        default: return 0;
    }
}
}  // namespace

KeyValueView::KeyValueView(CGRect frame) : UIView(frame) {}

std::shared_ptr<KeyValueView> KeyValueView::create(CGRect frame) {
    auto view = std::make_shared<KeyValueView>(frame);
    view->scrollView_ = std::make_shared<UIScrollView>(view->bounds());
    view->scrollView_->setBackgroundColor(UIColor::clearColor());
    view->scrollView_->setAlwaysBounceVertical(true);
    view->scrollView_->setShowsVerticalScrollIndicator(false);
    view->scrollView_->setContentOffset(CGPointMake(0, -20));
    view->scrollView_->setDelegate(view);
    view->addSubview(view->scrollView_);
    // The notification centre can outlive the form, so its callback holds a weak pointer and does
    // nothing once the form is gone.
    std::weak_ptr<KeyValueView> weak = view;
    NSNotificationCenter::defaultCenter().addObserver(view, "UIKeyboardWillShowNotification",
                                                      [weak](const NSNotification& notification) {
                                                          if (auto form = weak.lock()) form->keyboardDidShow(notification);
                                                      });
    return view;
}

void KeyValueView::setKeyValueArray(const KeyValueList& rows) {
    keyValuerray_ = rows;
    scrollView_->setContentSize(CGSizeMake(bounds().size.width, kRowHeight * rows.size()));
    drawRows();
}

std::shared_ptr<UITextField> KeyValueView::field(long row) const {
    // Gives null before the first drawRows(), and for a row past the end. While textFieldTag_ is
    // still 0, callers ask for row -1000, which is tag 0; the cast turns a plain view found that
    // way into null.
    return contentView_ ? std::dynamic_pointer_cast<UITextField>(contentView_->viewWithTag(kFieldTag + row)) : nullptr;
}

void KeyValueView::drawRows() {
    const CGFloat W = bounds().size.width;
    // The white sheet with its shadow is made once and kept. Later calls empty it and draw new
    // fields, so a field fetched earlier is no longer part of the form.
    if (!contentView_) {
        contentView_ = std::make_shared<UIView>();
        contentView_->setBackgroundColor(UIColor::whiteColor());
        const auto& layer = contentView_->layer();
        layer->setShadowColor(UIColor::blackColor());
        layer->setShadowOpacity(0.1f);
        layer->setShadowRadius(0.25);
        layer->setShadowOffset(CGSizeMake(0, 0.25));
        scrollView_->addSubview(contentView_);
    }
    while (!contentView_->subviews().empty()) contentView_->subviews().back()->removeFromSuperview();
    contentView_->setFrame(CGRectMake(0, 0, W, kRowHeight * keyValuerray_.size()));
    auto self = std::static_pointer_cast<KeyValueView>(shared_from_this());
    for (std::size_t i = 0; i < keyValuerray_.size(); ++i) {
        const auto& row = *keyValuerray_[i];
        const CGFloat y = kRowHeight * i;
        auto line = std::make_shared<UIView>(CGRectMake(0, y, W, 0.33));
        line->setBackgroundColor(AppConstants::app_seperator_color());
        contentView_->addSubview(line);
        contentView_->addSubview(CatalogLook::label(CGRectMake(15, y, W / 2, kRowHeight), row.key_ + ":",
                                                    CatalogLook::avenirMedium(17),
                                                    AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
        const CGFloat x = W / 2.5;
        auto text = std::make_shared<UITextField>(CGRectMake(x, y, W - x - 15, kRowHeight));
        text->setFont(CatalogLook::avenirMedium(17));
        text->setTextColor(AppConstants::app_theme_color());
        text->setTextAlignment(NSTextAlignment::Right);
        text->setBackgroundColor(UIColor::clearColor());
        text->setPlaceholder(row.key_);
        text->setReturnKeyType(UIReturnKeyNext);
        text->setClearButtonMode(UITextFieldViewModeWhileEditing);
        text->setTag(kFieldTag + static_cast<long>(i));
        text->setKeyboardType(static_cast<UIKeyboardType>(row.keyboardType_));
        text->setText(row.value_);
        // The e-mail test comes first, so an address is not capitalised even in the first row;
        // otherwise the first row capitalises words and the others sentences.
        text->setAutocapitalizationType(row.keyboardType_ == UIKeyboardTypeEmailAddress ? UITextAutocapitalizationTypeNone
                                        : i == 0 ? UITextAutocapitalizationTypeWords
                                                 : UITextAutocapitalizationTypeSentences);
        // The form owns the field and the field its keyboard bar, so a strong pointer in the bar's
        // action would form a cycle.
        std::weak_ptr<KeyValueView> weak = self;
        text->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weak] {
            if (auto form = weak.lock()) form->doneToolbarTapped();
        }));
        text->setDelegate(self);
        contentView_->addSubview(text);
    }
}

const KeyValueList& KeyValueView::getKeyValuearray() {
    // Resigning calls textFieldShouldEndEditing(), which copies the text into its row before the
    // list is returned.
    if (auto focused = field(textFieldTag_ - kFieldTag); focused && focused->isFirstResponder())
        focused->resignFirstResponder();
    return keyValuerray_;
}

void KeyValueView::keyboardDidShow(const NSNotification& notification) {
    auto found = notification.userInfo.find("UIKeyboardFrameEndUserInfoKey");
    if (found == notification.userInfo.end()) return;
    // The pointer form of any_cast gives null for another type instead of throwing; the last known
    // frame then stays.
    if (const auto* frame = std::any_cast<CGRect>(&found->second)) keyboardFrame_ = *frame;
}

bool KeyValueView::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
    textFieldTag_ = textField->tag();
    // The default height stands in until a keyboard frame is known. A row counts as hidden unless
    // it and one more row height fit above the keyboard: in a form 500 high, 500 - 253 = 247
    // points remain, so the third row (100 + 100 = 200) fits and the fourth (150 + 100 = 250) does
    // not.
    const CGFloat keyboard = keyboardFrame_.size.height > 0 ? keyboardFrame_.size.height : kDefaultKeyboardHeight;
    const CGRect rowFrame = textField->frame();
    const bool hidden = rowFrame.origin.y + 2 * rowFrame.size.height > bounds().size.height - keyboard;
    auto scroll = scrollView_;
    UIView::animateWithDuration(0.5, 0, UIViewAnimationOptionCurveLinear, [scroll, hidden] {
        if (hidden)
            scroll->setContentInset(UIEdgeInsetsMake(0, 0, 235, 0));
        else
            scroll->setContentOffset(CGPointMake(0, 0));
    }, nullptr);
    return true;
}

bool KeyValueView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                 const std::string& string) {
    if (!ZVStringUtils::showSpaceInTextField(textField, range, string)) return false;
    const std::size_t limit = limitOf(textField->tag());
    if (limit == 0 || !UTF16Text::contains(textField->text(), range)) return true;
    // The limit applies to the text after the change, not to what is typed. With 14 characters and
    // a limit of 15, replacing 2 by 3 gives 15 and passes; replacing 2 by 4 gives 16 and is
    // refused.
    return UTF16Text::length(UTF16Text::replacing(textField->text(), range, string)) <= limit;
}

bool KeyValueView::textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) {
    const long row = textField->tag() - kFieldTag;
    // The row index is checked because the list may have become shorter since the field was drawn.
    if (row >= 0 && row < static_cast<long>(keyValuerray_.size())) keyValuerray_[row]->value_ = textField->text();
    return true;
}

bool KeyValueView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    // When no field has the next tag this is the last row, and the form scrolls back to its
    // starting offset instead.
    if (auto next = field(textField->tag() - kFieldTag + 1)) {
        next->becomeFirstResponder();
    } else {
        auto scroll = scrollView_;
        UIView::animateWithDuration(0.5, [scroll] { scroll->setContentOffset(CGPointMake(0, -20)); });
    }
    return false;
}

void KeyValueView::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) {
    // Dragging ends the editing, which also saves the text through textFieldShouldEndEditing().
    auto focused = field(textFieldTag_ - kFieldTag);
    UIView::animateWithDuration(0.5, [focused] {
        if (focused) focused->resignFirstResponder();
    });
}

void KeyValueView::doneToolbarTapped() {
    auto focused = field(textFieldTag_ - kFieldTag);
    auto scroll = scrollView_;
    UIView::animateWithDuration(0.5, [focused, scroll] {
        if (focused) focused->resignFirstResponder();
        scroll->setContentOffset(CGPointMake(0, 0));
    });
}
