/*
 * Runs the notes popup from its opening spring to its removal from the window. create() builds it:
 * keyboard observers first, then the loaded view tree, a first layout and the opening animation,
 * whose end focuses the text. Keyboard notices change the constant of the bottom constraint, and
 * layoutSubviews turns that constant into the panel's frame. Save, Cancel and a tap outside the
 * panel all end in close(), which animates the panel away and then removes the popup.
 */
#include "trips/notes/TripNotesView.h"

#include <algorithm>
#include <any>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "shell/controls/ZVTextFieldUtils.h"
#include "shell/popups/PopupAnimator.h"
#include "trips/notes/TripNotesNib.h"

namespace {
constexpr double kKeyboardFollowSeconds = 0.2;
}  // namespace

std::shared_ptr<TripNotesView> TripNotesView::create(CGRect frame, CGRect cellRect) {
    auto popup = std::make_shared<TripNotesView>(Token{}, AppConstants::popupPlacement(frame), cellRect);
    // Kept out of the constructor because build() calls shared_from_this(), which throws until a
    // shared_ptr owns the object.
    popup->build();
    return popup;
}

TripNotesView::TripNotesView(Token, const AppConstants::PopupPlacement& place, CGRect cellRect)
    : UIView(place.frame), cellRect_(cellRect), area_(place.area) {}

// Ends the keyboard observations made in build(), since the default centre outlives the popup.
TripNotesView::~TripNotesView() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void TripNotesView::connect(const Outlets& outlets) {
    popupView_ = outlets.popupView;
    textView_ = outlets.textView;
    bottomConstraintToPopupView_ = outlets.bottomConstraint;
    saveButton_ = outlets.saveButton;
    cancelButton_ = outlets.cancelButton;
}

void TripNotesView::build() {
    std::weak_ptr<TripNotesView> weak = std::static_pointer_cast<TripNotesView>(shared_from_this());
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(weak, UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
        if (auto self = weak.lock()) self->keyboardWillShow(note);
    });
    center.addObserver(weak, UIKeyboardWillHideNotification, [weak](const NSNotification& note) {
        if (auto self = weak.lock()) self->keyboardWillHide(note);
    });
    setClipsToBounds(true);

    if (!NibRegistry::hasNib("TripNotesView")) registerTripNotesViewNib();
    // Loading runs the registered builder with this popup as owner, and the builder calls
    // connect(); the panel, text and constraint can be used only after this line.
    bgView_ = NibRegistry::loadNibNamed("TripNotesView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->close();
    });
    // Makes the popup decide through shouldReceiveTouch which touches may count as a closing tap.
    tap->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(weak.lock()));
    bgView_->addGestureRecognizer(tap);

    textFieldUtils_ = std::make_shared<ZVTextFieldUtils>();
    if (auto text = textView()) text->setInputAccessoryView(textFieldUtils_->createTextViewToolbar(text));
    // Has to come before the opening animation, which records the panel's frame as its end
    // position and then scales the panel.
    layoutSubviews();
    openWithAnimation();
}

void TripNotesView::setNotes(const std::string& notes) {
    // The baseline that Save compares with. The text view is overwritten too, so call this before
    // the user starts typing.
    notes_ = notes;
    if (auto text = textView()) text->setText(notes);
}

void TripNotesView::saveBtnTapped() {
    // A text view that is gone counts as empty text. With notes "a" and the text still "a", Save
    // only closes; with "ab" it reports first.
    const std::string text = textView() ? textView()->text() : std::string();
    // Notes never given count as different, so a trip without notes always reports.
    if (!notes_ || *notes_ != text) {
        notes_ = text;
        if (auto delegate = this->delegate()) delegate->didTripNotesEntered(text);
    }
    close();
}

void TripNotesView::cancelBtnTapped() {
    if (auto delegate = this->delegate()) delegate->didTripNotesCancelled();
    close();
}

bool TripNotesView::shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                       const std::shared_ptr<UITouch>& touch) {
    auto panel = popupView();
    // Refuses touches on the panel or anything inside it, so using the text or the buttons does
    // not close the popup. A touch without a view is let through.
    return !(panel && touch && touch->view() && touch->view()->isDescendantOfView(panel));
}

void TripNotesView::openWithAnimation() {
    auto panel = popupView();
    if (!panel) return;
    // Taken before scaling, as a view's frame is not meaningful while its transform is not the
    // identity; the animation resets the transform before the frame for the same reason.
    const CGRect final = panel->frame();
    panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
    // The backdrop starts at the popup's origin, so the area's centre needs no conversion.
    panel->setCenter(CGPointMake(CGRectGetMidX(area_), CGRectGetMidY(area_)));
    bgView_->setBackgroundColor(UIColor::clearColor());
    auto backdrop = bgView_;
    std::weak_ptr<UITextView> text = textView_;
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [backdrop, panel, final] {
            backdrop->setBackgroundColor(PopupAnimator::darkBackdropColor());
            panel->setTransform(CGAffineTransformIdentity);
            panel->setFrame(final);
        },
        [text](bool) {
            // Focus waits until the panel is at full size: the keyboard it brings up moves the
            // panel through layoutSubviews, which skips a scaled one.
            if (auto view = text.lock()) view->becomeFirstResponder();
        });
}

void TripNotesView::close() {
    if (auto text = textView()) text->resignFirstResponder();
    // Stops a second tap on Save or Cancel from reporting again during the 0.1 second delay and
    // 0.5 second animation.
    setUserInteractionEnabled(false);
    auto panel = popupView();
    auto backdrop = bgView_;
    const CGPoint middle = CGPointMake(CGRectGetMidX(area_), CGRectGetMidY(area_));
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(
        0.5, 0.1, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [panel, backdrop, middle] {
            if (panel) {
                panel->setCenter(middle);
                panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
                panel->setAlpha(0);
            }
            backdrop->setBackgroundColor(UIColor::clearColor());
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

void TripNotesView::keyboardWillShow(const NSNotification& notification) {
    CGFloat height = 0;
    if (auto it = notification.userInfo.find(UIKeyboardFrameEndUserInfoKey); it != notification.userInfo.end())
        if (const auto* frame = std::any_cast<CGRect>(&it->second)) height = frame->size.height;
    // A keyboard of 260 gives 290 and one of 346 gives 346; a notice without a usable frame leaves
    // 0 and also gives 290.
    moveBottom(std::max(height, kMinimumKeyboardClearance));
}

void TripNotesView::keyboardWillHide(const NSNotification&) { moveBottom(std::max<CGFloat>(0, kRestingBottom)); }

void TripNotesView::moveBottom(CGFloat constant) {
    auto constraint = bottomConstraintToPopupView();
    if (!constraint) return;
    std::weak_ptr<TripNotesView> weak = std::static_pointer_cast<TripNotesView>(shared_from_this());
    UIView::animateWithDuration(kKeyboardFollowSeconds, [weak, constraint, constant] {
        constraint->setConstant(constant);
        if (auto self = weak.lock()) {
            // Layout is forced inside the animation block, so the panel's new frame is set there
            // and glides; left to a later pass, it would jump.
            self->setNeedsLayout();
            self->layoutIfNeeded();
        }
    });
}

void TripNotesView::layoutSubviews() {
    auto panel = popupView();
    auto constraint = bottomConstraintToPopupView();
    // A scaled panel belongs to the opening or closing animation, so its frame is left alone until
    // the transform is the identity again.
    if (!panel || !constraint || !bgView_ || !CGAffineTransformIsIdentity(panel->transform())) return;
    const CGRect frame = panel->frame();
    // Only the vertical position changes. With a backdrop 667 high and a panel of 230, the
    // constant 216 puts the top at 221 and 290 puts it at 147.
    panel->setFrame(CGRectMake(frame.origin.x, bgView_->bounds().size.height - constraint->constant() - frame.size.height,
                               frame.size.width, frame.size.height));
}
