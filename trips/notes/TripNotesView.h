#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"
#include "store/AppConstants.h"

class NSLayoutConstraint;
class UIButton;
class UITextView;
class ZVTextFieldUtils;

class TripNotesViewDelegate {
public:
    virtual ~TripNotesViewDelegate() = default;
    virtual void didTripNotesEntered(const std::string& notes) = 0;
    virtual void didTripNotesCancelled() {}
};

// The popup in which the user writes a trip's notes. It springs open, focuses
// its text, keeps its panel above the keyboard, and on Save reports the text
// only when it changed. A tap on the dimmed area around the panel closes it
// without a report.
class TripNotesView : public UIView, public UIGestureRecognizerDelegate {
    struct Token {};

public:
    static constexpr CGFloat kMinimumKeyboardClearance = 290;
    static constexpr CGFloat kRestingBottom = 216;

    // `frame`: the opener's area of the window (the window, or the page column
    // for a page), where the panel lies; the popup covers the whole window.
    // `cellRect`: the opening button's rectangle in the window.
    static std::shared_ptr<TripNotesView> create(CGRect frame, CGRect cellRect);
    TripNotesView(Token, const AppConstants::PopupPlacement& place, CGRect cellRect);
    ~TripNotesView() override;

    void setNotes(const std::string& notes);
    void setDelegate_(std::weak_ptr<TripNotesViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TripNotesViewDelegate> delegate() const { return delegate_.lock(); }

    void saveBtnTapped();
    void cancelBtnTapped();
    void openWithAnimation();
    void close();
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
                            const std::shared_ptr<UITouch>& touch) override;

    const std::optional<std::string>& notes() const { return notes_; }
    CGRect cellRect() const { return cellRect_; }
    // The opener's area in the popup's coordinates.
    CGRect area() const { return area_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UITextView> textView() const { return textView_.lock(); }
    std::shared_ptr<NSLayoutConstraint> bottomConstraintToPopupView() const {
        return bottomConstraintToPopupView_.lock();
    }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }

    struct Outlets {
        std::weak_ptr<UIView> popupView;
        std::weak_ptr<UITextView> textView;
        std::weak_ptr<NSLayoutConstraint> bottomConstraint;
        std::weak_ptr<UIButton> saveButton, cancelButton;
    };
    void connect(const Outlets& outlets);

    // The panel's place from the bottom constraint (the layout of the interface file).
    void layoutSubviews() override;

private:
    void build();
    void moveBottom(CGFloat constant);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UITextView> textView_;
    std::weak_ptr<NSLayoutConstraint> bottomConstraintToPopupView_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
    std::optional<std::string> notes_;
    CGRect cellRect_;
    CGRect area_;
    std::shared_ptr<ZVTextFieldUtils> textFieldUtils_;
    std::weak_ptr<TripNotesViewDelegate> delegate_;
};
