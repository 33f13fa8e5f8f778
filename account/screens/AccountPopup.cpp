/*
 * Shows a card over a dimmed backdrop, slides it in and out, and lets a tap on the backdrop close
 * it. build() puts the card and a stopped loader in place and starts the opening animation. For
 * each touch, shouldReceiveTouch() notes where it landed, and the tap handler uses that note to
 * decide whether to close. The card's resting frame is stored once and serves both animations.
 */
#include "account/screens/AccountPopup.h"

#include "platform/ui/UIControl.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppConstants.h"

AccountPopup::AccountPopup(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth)
    : UIView(frame), auth_(std::move(auth)) {
    setBackgroundColor(UIColor::clearColor());
}

// Needs a popup that a shared_ptr already owns, because it takes weak and shared pointers to
// itself; calling it from the constructor would fail. The bounds must also be final, since the
// card and loader are placed from them.
void AccountPopup::build(const std::shared_ptr<UIView>& card) {
    auto weak = weakSelf<AccountPopup>();
    bgView_ = std::make_shared<UIView>(bounds());
    // The popup owns the backdrop and the backdrop its recognizer, so a strong pointer here would
    // form a cycle and keep the popup alive for good.
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>&) {
        auto popup = weak.lock();
        if (!popup) return;
        // Runs for a tap on the card as well; only closing is limited to the backdrop.
        popup->bgViewTapped();
        if (popup->touchOnBackdrop_) popup->closeView();
    });
    // Lets the touched view still get its touches after the tap is recognized.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(weak.lock());
    bgView_->addGestureRecognizer(tap);
    addSubview(bgView_);

    const CGFloat width = bounds().size.width - 30;
    const CGFloat height = card->frame().size.height;
    // The card keeps its own height, but its position and width are replaced. On a 320 by 568
    // popup, a card 200 high becomes 290 wide at x 15 and y 184.
    card->setFrame(CGRectMake(15, (bounds().size.height - height) / 2, width, height));
    card->layer()->setCornerRadius(10);
    bgView_->addSubview(card);
    popupView_ = card;
    popupViewFrame_ = card->frame();

    loaderView_ = ZVLoaderView::create(
        CGRectMake((bounds().size.width - 90) / 2, (bounds().size.height - 90) / 2, 90, 90));
    loaderView_->stopLoader();
    // Added after the backdrop, so the loader lies above the card.
    addSubview(loaderView_);
    openInAnimation();
}

bool AccountPopup::shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                      const std::shared_ptr<UITouch>& touch) {
    // Set before the tap handler runs, because a recognizer asks its delegate first. A touch on
    // the card or anything in it gives false.
    touchOnBackdrop_ = touch && touch->view() == bgView_;
    // Controls on the card keep their own taps.
    for (auto view = touch ? touch->view() : nullptr; view; view = view->superview())
        if (std::dynamic_pointer_cast<UIControl>(view)) return false;
    return true;
}

void AccountPopup::startLoader() {
    if (loaderView_) loaderView_->startLoader();
}

void AccountPopup::stopLoader() {
    if (loaderView_) loaderView_->stopLoader();
}

void AccountPopup::openInAnimation() {
    auto card = popupView_.lock();
    auto bg = bgView_;
    const CGRect stored = popupViewFrame_;
    // The card starts one card-height lower and rises into place.
    card->setFrame(CGRectOffset(stored, 0, stored.size.height));
    bg->setBackgroundColor(UIColor::clearColor());
    // The strong pointer keeps the popup alive for as long as the animation block exists.
    auto self = shared_from_this();
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut, [bg, card, stored, self] {
        bg->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
        card->setFrame(stored);
        self->layoutIfNeeded();
    }, nullptr);
}

void AccountPopup::closeView() {
    stopLoader();
    endEditing(true);
    // Settles waiting layout now, so that it isn't carried along by the animation below.
    layoutIfNeeded();
    auto card = popupView_.lock();
    auto bg = bgView_;
    const CGFloat drop = popupViewFrame_.size.height;
    std::weak_ptr<UIView> weak = shared_from_this();
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [card, bg, drop] {
            // Moves the card by a transform, which leaves the stored resting frame untouched.
            card->setTransform(CGAffineTransformMakeTranslation(0, drop));
            card->setAlpha(0.8);
            bg->setBackgroundColor(UIColor::clearColor());
        },
        [weak](bool) {
            // Removal waits for the end of the animation, or the slide would not be seen. If the
            // popup is already gone by then, nothing is done.
            if (auto popup = weak.lock()) popup->removeFromSuperview();
        });
}
