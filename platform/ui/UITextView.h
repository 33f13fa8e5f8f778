#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/InputAccessoryHost.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSRange.h"
#include "platform/ui/TextSelection.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInputTraits.h"
#include "platform/ui/UITextViewDelegate.h"

class UIFont;  // the drawing library's font
class UITextInputDriver;

// Scrolling, wrapped text, editable by default. Editing runs while it is the
// first responder, as for UITextField; the user's edits (UITextInputDriver) go
// through shouldChangeTextInRange with UTF-16 ranges. The content size follows
// the text wrapped to the width less the text container insets and the line
// padding. While editing, a caret stands in the text, or a stretch of it is
// selected; an edit or a key that moves the caret scrolls its line into view.
class UITextView : public UIScrollView {
public:
    // The room left free at each side of the lines, in points.
    static constexpr CGFloat kLineFragmentPadding = 5;

    explicit UITextView(CGRect frame = CGRectZero);

    const std::string& text() const { return text_; }
    // Puts the caret at the end of the new text.
    void setText(std::string text);
    // In UTF-16 code units.
    std::size_t length() const;
    // The selection in UTF-16 code units; a caret is an empty range.
    NSRange selectedRange() const { return selection_.range(); }
    // Cut to the text and widened to whole characters; the caret ends up at its end.
    void setSelectedRange(NSRange range);

    // Where the text is set in the content: its top-left corner and the
    // width its lines are broken at.
    CGPoint textOrigin() const;
    CGFloat textWidth() const;
    // The caret before `index`, in the content, as high as its line.
    CGRect caretRectForIndex(std::size_t index) const;
    // The caret position nearest to `point` in the content.
    std::size_t characterIndexAtPoint(CGPoint point) const;
    // While editing, a drag selects from where it began (in the content) to
    // where it is; false when not editing.
    bool beginSelecting(CGPoint point);
    void selectTo(CGPoint point);

    // The system font of 12 points unless one was set (see UILabel::font).
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    // Nullptr goes back to black.
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment) { textAlignment_ = alignment; }
    // 8 points above and below by default.
    UIEdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(UIEdgeInsets insets);

    bool isEditable() const { return editable_; }
    // Ending editability ends editing.
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    UIKeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(UIKeyboardType type) { traits_.keyboardType = type; }
    UIReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(UIReturnKeyType type) { traits_.returnKeyType = type; }
    UITextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
    void setAutocapitalizationType(UITextAutocapitalizationType type) { traits_.autocapitalizationType = type; }
    UITextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
    void setAutocorrectionType(UITextAutocorrectionType type) { traits_.autocorrectionType = type; }
    const std::shared_ptr<UIView>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { inputAccessoryView_ = std::move(view); }

    // Also the scroll view's delegate.
    std::shared_ptr<UITextViewDelegate> delegate() const { return textDelegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextViewDelegate> delegate);

    // Scrolls the least that shows the line where `range` ends. A range past
    // the text is cut to it (a location past the end means the end).
    void scrollRangeToVisible(NSRange range);

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void willMoveToWindow(UIWindow* newWindow) override;
    void layoutSubviews() override;

private:
    friend class UITextInputDriver;
    std::shared_ptr<UITextView> self();
    bool userReplace(NSRange range, const std::string& replacement);
    // The selection as the user's keys and clicks move it (no delegate is asked).
    TextSelection& userSelection() { return selection_; }
    // After a key moved the caret: its line scrolls into view.
    void selectionMoved();
    // The line, as wrapped, holding the caret at `index`.
    NSRange lineAt(std::size_t index) const;
    // The caret position on the line below (or above) `index`, nearest to
    // it across; nothing on the last (or first) line.
    std::optional<std::size_t> indexOnNextLine(std::size_t index, bool below) const;
    void endEditingNow();
    // The text's height wrapped to the container width (measured).
    CGFloat textHeight(const std::string& text) const;
    void updateContentSize();

    std::string text_;
    TextSelection selection_;
    std::shared_ptr<UIFont> font_;
    mutable std::shared_ptr<UIFont> defaultFont_;
    std::shared_ptr<UIColor> textColor_ = UIColor::blackColor();
    NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
    UIEdgeInsets textContainerInset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    UITextInputTraits traits_;
    std::shared_ptr<UIView> inputAccessoryView_;
    InputAccessoryHost accessoryHost_;
    std::weak_ptr<UITextViewDelegate> textDelegate_;
};
