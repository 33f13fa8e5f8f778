#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/InputAccessoryHost.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSRange.h"
#include "platform/ui/TextSelection.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextInputTraits.h"

class UIFont;  // the drawing library's font
class UITextInputDriver;

enum UITextBorderStyle {
    UITextBorderStyleNone = 0,
    UITextBorderStyleLine = 1,
    UITextBorderStyleBezel = 2,
    UITextBorderStyleRoundedRect = 3,
};

enum UITextFieldViewMode {
    UITextFieldViewModeNever = 0,
    UITextFieldViewModeWhileEditing = 1,
    UITextFieldViewModeUnlessEditing = 2,
    UITextFieldViewModeAlways = 3,
};

// One line of editable text. Editing runs while the field is the first
// responder: becoming it asks the delegate (textFieldShouldBeginEditing), then
// tells it and sends UIControlEventEditingDidBegin; resigning asks
// textFieldShouldEndEditing, then tells it and sends EditingDidEnd. The user's
// edits (UITextInputDriver) go through shouldChangeCharactersInRange with
// UTF-16 ranges and send EditingChanged; setting the text in code asks no one.
// While editing, a caret stands in the text, or a stretch of it is selected:
// typing replaces the selection, at the caret's place.
class UITextField : public UIControl {
public:
    // The caret's width in points.
    static constexpr CGFloat kCaretWidth = 2;

    explicit UITextField(CGRect frame = CGRectZero);

    const std::string& text() const { return text_; }
    // Puts the caret at the end of the new text.
    void setText(std::string text);
    // In UTF-16 code units.
    std::size_t length() const;
    // The selection in UTF-16 code units; a caret is an empty range.
    NSRange selectedRange() const { return selection_.range(); }
    // Cut to the text and widened to whole characters; the caret ends up at its end.
    void setSelectedRange(NSRange range);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // The attributed placeholder last set (its string is the placeholder).
    const std::shared_ptr<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::shared_ptr<NSAttributedString> placeholder);

    // The system font of 17 points unless one was set (see UILabel::font).
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    // Nullptr goes back to black.
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment) { textAlignment_ = alignment; }
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }

    UIKeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(UIKeyboardType type) { traits_.keyboardType = type; }
    UIReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(UIReturnKeyType type) { traits_.returnKeyType = type; }
    UITextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
    void setAutocapitalizationType(UITextAutocapitalizationType type) { traits_.autocapitalizationType = type; }
    UITextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
    void setAutocorrectionType(UITextAutocorrectionType type) { traits_.autocorrectionType = type; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool secure) { traits_.secureTextEntry = secure; }

    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode mode) { clearButtonMode_ = mode; }
    // Views beside the text: subviews of the field at its left and right
    // edges, vertically centred, each with its own size, shown while its mode
    // says (the text keeps out of their room).
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode mode);
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(UITextFieldViewMode mode);
    // Whether a side view of this mode shows now.
    bool showsSideView(UITextFieldViewMode mode) const;
    // The bar shown above the keyboard while editing.
    const std::shared_ptr<UIView>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { inputAccessoryView_ = std::move(view); }

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Leaving the window ends editing without asking the delegate.
    void willMoveToWindow(UIWindow* newWindow) override;
    void layoutSubviews() override;

    // Whether the field's keyboard has a key for `character` (one user-perceived
    // character): the number pad only digits, the decimal pad digits and the
    // point; other keyboards every character.
    bool keyboardHasKey(const std::string& character) const;
    // A refused keystroke: the field's outline turns red for a moment, so a
    // key that does nothing is seen to be refused.
    void showRefusal();
    // Whether the field shows that a keystroke was just refused.
    bool showsRefusal() const { return refusalShown_; }

    // A tap on the clear button it draws clears it.
    bool takeTapItself(CGPoint point) override;
    // While editing, a drag from the text selects what it passes over.
    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void cancelTrackingWithEvent() override;

    // The room the text is drawn in, in the bounds: inside the border and
    // beside the side views and the clear button that show.
    CGRect textRect() const;
    // The text as drawn: a secure field's characters each as a dot; blanks at
    // the end as no-break spaces, so they take room as typed (a line's
    // trailing blanks would otherwise hang out of sight, right-aligned).
    std::string shownText() const;
    // The shown text's UTF-16 index of the text's `index`.
    std::size_t shownIndex(std::size_t index) const;
    // While editing, the x in the bounds where the line is drawn from: placed
    // by the alignment while it fits the room (less the caret), else moved
    // the least that keeps the caret in the room since the last call.
    CGFloat editedLineX();
    // The caret position nearest to `point` (in the bounds) in the line as
    // it is drawn while editing.
    std::size_t characterIndexAtPoint(CGPoint point);

private:
    friend class UITextInputDriver;
    std::shared_ptr<UITextField> self();
    // The user's edit; false when not editing or the delegate refuses.
    // std::out_of_range for a range outside the text.
    bool userReplace(NSRange range, const std::string& replacement);
    // The selection as the user's keys and clicks move it (no delegate is asked).
    TextSelection& userSelection() { return selection_; }
    void selectionMoved() { setNeedsDisplay(); }
    // The line holding `index` (a field's one line: the whole text).
    NSRange lineAt(std::size_t) const { return NSRange{0, length()}; }
    // A field has no line above or below.
    std::optional<std::size_t> indexOnNextLine(std::size_t, bool) const { return std::nullopt; }
    bool userReturn();
    bool userClear();
    void endEditingNow();
    void placeSideViews();

    std::string text_;
    TextSelection selection_;
    CGFloat lineScroll_ = 0;  // how far a line wider than the room is moved left
    bool selecting_ = false;  // a drag is selecting
    std::string placeholder_;
    std::shared_ptr<NSAttributedString> attributedPlaceholder_;
    std::shared_ptr<UIFont> font_;
    mutable std::shared_ptr<UIFont> defaultFont_;
    std::shared_ptr<UIColor> textColor_ = UIColor::blackColor();
    NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
    UITextBorderStyle borderStyle_ = UITextBorderStyleNone;
    UITextInputTraits traits_;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UIView> leftView_;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UIView> rightView_;
    UITextFieldViewMode rightViewMode_ = UITextFieldViewModeNever;
    std::shared_ptr<UIView> inputAccessoryView_;
    InputAccessoryHost accessoryHost_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
    bool refusalShown_ = false;
    unsigned refusals_ = 0;
    CGFloat outlineWidth_ = 0;
    std::shared_ptr<UIColor> outlineColor_;
};
