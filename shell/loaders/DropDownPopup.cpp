/*
 * Slides a red bar down from the top edge while there is no internet, and back up when it returns
 * or a set time has passed. The views are built first and the network is followed after that; each
 * reading then picks the slide through networkChanged(). Both slides also change the application
 * window's level.
 */
#include "shell/loaders/DropDownPopup.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "shell/loaders/ApplicationWindowLevel.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kBarHeight = 30;
constexpr double kSlideSeconds = 0.5;
constexpr double kSlideDamping = 1.0;
constexpr double kSlideVelocity = 0.8;
}  // namespace

std::shared_ptr<DropDownPopup> DropDownPopup::create(CGRect frame) {
    auto popup = std::make_shared<DropDownPopup>(Token{}, frame);
    // The height must be set before popupView() runs, which uses it to size the bar and park it
    // out of sight.
    popup->popupHt_ = AppConstants::statusBarHeight() + kBarHeight;
    popup->popupView();
    return popup;
}

DropDownPopup::DropDownPopup(Token, CGRect frame) : UIView(frame) {}

void DropDownPopup::popupView() {
    const CGFloat width = frame().size.width;
    const CGFloat statusBar = AppConstants::statusBarHeight();
    // With a status bar of 20 the bar is 50 high and waits at y -50, just above the top edge; its
    // label takes the lower 30.
    popupView_ = std::make_shared<UIView>(CGRectMake(0, -popupHt_, width, popupHt_));
    popupView_->setBackgroundColor(UIColor::colorWithRed(1.0, 0.2, 0.2, 1));
    addSubview(popupView_);
    messageLbl_ = std::make_shared<UILabel>(CGRectMake(0, statusBar, width, popupHt_ - statusBar));
    messageLbl_->setText("No Internet");
    messageLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    messageLbl_->setTextColor(UIColor::whiteColor());
    messageLbl_->setAdjustsFontSizeToFitWidth(true);
    messageLbl_->setTextAlignment(NSTextAlignment::Center);
    popupView_->addSubview(messageLbl_);
    // Follows the building of the bar and label, since the first reading comes at once and may
    // already slide the bar.
    setUpReachability(weak_from_this());
}

std::shared_ptr<UIView> DropDownPopup::hitTest(CGPoint point) {
    auto hit = UIView::hitTest(point);
    // A touch that lands on the popup itself, outside the bar, is passed on to whatever lies
    // beneath; hits on subviews are kept.
    return hit.get() == this ? nullptr : hit;
}

void DropDownPopup::setMessage(const std::string& text) { messageLbl_->setText(text); }

void DropDownPopup::showAnimation() {
    std::weak_ptr<DropDownPopup> weak = std::static_pointer_cast<DropDownPopup>(shared_from_this());
    // The delayed hide holds the popup weakly, so waiting for it does not keep a discarded popup
    // alive.
    dispatch_after_main(kAutoHideSeconds, [weak] {
        if (auto self = weak.lock()) self->hideAnimation();
    });
    ApplicationWindowLevel::raiseAboveStatusBar();
    const CGFloat width = frame().size.width;
    const CGFloat height = popupHt_;
    auto bar = popupView_;
    UIView::animateWithDuration(kSlideSeconds, 0, kSlideDamping, kSlideVelocity, UIViewAnimationOptionCurveEaseInOut,
                                [bar, width, height] { bar->setFrame(CGRectMake(0, 0, width, height)); }, nullptr);
}

void DropDownPopup::hideAnimation() {
    ApplicationWindowLevel::setNormal();
    const CGFloat width = frame().size.width;
    const CGFloat height = popupHt_;
    auto bar = popupView_;
    // For a bar that is already parked the target is its present frame, so a first reading that
    // finds internet moves nothing.
    UIView::animateWithDuration(kSlideSeconds, 0, kSlideDamping, kSlideVelocity, UIViewAnimationOptionCurveEaseInOut,
                                [bar, width, height] { bar->setFrame(CGRectMake(0, -height, width, height)); },
                                nullptr);
}

void DropDownPopup::networkChanged() {
    if (hasInet())
        hideAnimation();
    else
        showAnimation();
}
