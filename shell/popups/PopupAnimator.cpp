/*
 * Runs the opening and closing animations of popups. An opening sets the start values directly and
 * then animates to the resting ones; a closing animates away and hands removal() to the animation
 * as its completion. Small helpers make the changes and skip null views. Nothing is stored between
 * calls: what carries over is the transform, alpha and colour left on the views themselves.
 */
#include "shell/popups/PopupAnimator.h"

#include "platform/foundation/RunLoop.h"
#include "store/AppConstants.h"

namespace {

constexpr double kSpringDuration = 0.5;
constexpr double kSpringDamping = 0.8;
constexpr double kSpringVelocity = 0.5;
constexpr double kAlertDuration = 0.2;

// Multiplies the transform the view already has, so calls add up: from identity, 0.4 twice gives
// 0.16. The openings that use it end at identity, which gives the closings a known start.
void scale(const std::shared_ptr<UIView>& view, CGFloat factor) {
    if (view) view->setTransform(CGAffineTransformScale(view->transform(), factor, factor));
}

// Starts from the base's transform, not the view's own, so repeating it does not shrink the view
// further; with an untransformed backdrop, 0.5 gives half size.
void scaleFrom(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& base, CGFloat factor) {
    if (view && base) view->setTransform(CGAffineTransformScale(base->transform(), factor, factor));
}

void setAlpha(const std::shared_ptr<UIView>& view, CGFloat alpha) {
    if (view) view->setAlpha(alpha);
}

void setTransform(const std::shared_ptr<UIView>& view, CGAffineTransform transform) {
    if (view) view->setTransform(transform);
}

void setColor(const std::shared_ptr<UIView>& view, std::shared_ptr<UIColor> color) {
    if (view) view->setBackgroundColor(std::move(color));
}

std::shared_ptr<UIColor> black(double alpha) { return UIColor::colorWithWhite(0, alpha); }

// The popup goes once its closing is over, however it ended. While it closes
// it takes no touches, as views do while they animate, so a second tap on a
// button cannot answer again.
std::function<void(bool)> removal(const std::shared_ptr<UIView>& popup) {
    // This happens as the closing starts, since removal() is called while the animation's
    // arguments are made; taking the view away waits for the returned function.
    if (popup) popup->setUserInteractionEnabled(false);
    // Held weakly, so the waiting completion does not itself keep the popup alive.
    std::weak_ptr<UIView> weak = popup;
    return [weak](bool) {
        if (auto view = weak.lock()) view->removeFromSuperview();
    };
}

}  // namespace

std::shared_ptr<UIColor> PopupAnimator::darkBackdropColor() {
    return AppConstants::app_opaq_dark_color_withAlpha(kDarkBackdropAlpha);
}

void PopupAnimator::openStandard(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel) {
    scale(panel, 0.4);
    setColor(backdrop, UIColor::clearColor());
    UIView::animateWithDuration(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            setColor(backdrop, darkBackdropColor());
            setTransform(panel, CGAffineTransformIdentity);
        },
        nullptr);
}

void PopupAnimator::closeStandard(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                                  const std::shared_ptr<UIView>& panel) {
    // Touches stop here already, because removal() is not called until the next turn of the run
    // loop; a tap in between could otherwise answer again.
    if (popup) popup->setUserInteractionEnabled(false);
    std::weak_ptr<UIView> weakPopup = popup, weakBackdrop = backdrop, weakPanel = panel;
    RunLoop::main().post([weakPopup, weakBackdrop, weakPanel] {
        auto popup = weakPopup.lock();
        // The popup may have been released before this turn; then there is nothing left to close.
        if (!popup) return;
        auto backdrop = weakBackdrop.lock();
        auto panel = weakPanel.lock();
        UIView::animateWithDuration(
            kSpringDuration, 0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
            [=] {
                scale(panel, 0.4);
                setAlpha(panel, 0.8);
                setColor(backdrop, UIColor::clearColor());
            },
            nullptr);
        // Overlaps the first animation and takes over the panel's alpha from 0.1 s. Both end at
        // 0.5 s (0.1 + 0.4), so the popup is not removed while the panel is still due to shrink.
        UIView::animateWithDuration(0.4, 0.1, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
                                    [=] { setAlpha(panel, 0); }, removal(popup));
    });
}

void PopupAnimator::openMessage(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel) {
    setColor(backdrop, UIColor::clearColor());
    scale(panel, 0.2);
    setAlpha(panel, 0);
    if (panel) panel->layer()->setCornerRadius(15);
    UIView::animateWithDuration(
        kSpringDuration, 0, kSpringDamping, 0.8, UIViewAnimationOptionCurveLinear,
        [=] {
            setColor(backdrop, darkBackdropColor());
            setAlpha(panel, 1);
            setTransform(panel, CGAffineTransformIdentity);
        },
        nullptr);
}

void PopupAnimator::closeMessage(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                                 const std::shared_ptr<UIView>& panel) {
    UIView::animateWithDuration(
        kSpringDuration, 0.1, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
        [=] {
            setColor(backdrop, UIColor::clearColor());
            scale(panel, 0.2);
            setAlpha(panel, 0);
        },
        removal(popup));
}

void PopupAnimator::openAlert(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel) {
    scale(panel, 0.4);
    setColor(backdrop, UIColor::clearColor());
    setAlpha(panel, 0);
    UIView::animateWithDuration(
        kAlertDuration, 0, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            setAlpha(panel, 1);
            setTransform(panel, CGAffineTransformIdentity);
            // Plain black at its own opacity instead of darkBackdropColor(), so a change to the
            // dark colour leaves the alert as it is.
            setColor(backdrop, black(kAlertBackdropAlpha));
        },
        nullptr);
}

void PopupAnimator::closeAlert(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                               const std::shared_ptr<UIView>& panel) {
    UIView::animateWithDuration(
        kAlertDuration, 0, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            scale(panel, 0.4);
            setAlpha(panel, 0);
            setColor(backdrop, UIColor::clearColor());
        },
        removal(popup));
}

void PopupAnimator::openCustomAlert(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIView>& panel,
                                    const std::shared_ptr<UIView>& shadow) {
    scaleFrom(panel, backdrop, 0.5);
    scaleFrom(shadow, backdrop, 0.5);
    setAlpha(shadow, 0);
    setColor(backdrop, UIColor::clearColor());
    UIView::animateWithDuration(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            setTransform(panel, CGAffineTransformIdentity);
            setTransform(shadow, CGAffineTransformIdentity);
            setAlpha(shadow, 1);
            setColor(backdrop, black(kCustomAlertBackdropAlpha));
        },
        nullptr);
}

void PopupAnimator::closeCustomAlert(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop,
                                     const std::shared_ptr<UIView>& panel, const std::shared_ptr<UIView>& shadow) {
    UIView::animateWithDuration(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            // The backdrop's transform is the base again, so the target is 0.4 of it whatever
            // scale the panel has at that moment, even if the opening is still running.
            scaleFrom(panel, backdrop, 0.4);
            scaleFrom(shadow, backdrop, 0.4);
            setAlpha(panel, 0);
            setAlpha(shadow, 0);
            setColor(backdrop, UIColor::clearColor());
        },
        removal(popup));
}

void PopupAnimator::closeSlideAway(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& backdrop) {
    UIView::animateWithDuration(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseInOut,
        [=] {
            if (popup) {
                const CGRect frame = popup->frame();
                // The new y is the height itself: a popup at y 0 and 800 high ends at 800, just
                // below its old place.
                popup->setFrame(CGRectMake(frame.origin.x, frame.size.height, frame.size.width, frame.size.height));
            }
            setColor(backdrop, UIColor::clearColor());
        },
        removal(popup));
}

void PopupAnimator::openSlideIn(const std::shared_ptr<UIView>& content) {
    // Unlike the helpers, this uses content without a null check, so a view must be given. The
    // resting frame is saved before the shift: 390 wide at x 0, it starts at 390 and returns to 0.
    const CGRect home = content->frame();
    content->setFrame(CGRectOffset(home, home.size.width, 0));
    UIView::animateWithDuration(kSpringDuration, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear, [content, home] {
        content->setFrame(home);
        content->setBackgroundColor(darkBackdropColor());
    }, nullptr);
}

// Here too content must not be null. It moves by its own width from where it stands, so 390 wide
// at x 0 it ends at 390.
void PopupAnimator::closeSlideOut(const std::shared_ptr<UIView>& popup, const std::shared_ptr<UIView>& content) {
    UIView::animateWithDuration(
        kSpringDuration, 0.1, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
        [content] { content->setFrame(CGRectOffset(content->frame(), content->frame().size.width, 0)); },
        removal(popup));
}
