/*
 * Shows an offline notice that starts invisible and fades with the connection state. Once
 * setupView() has loaded the views, it begins following the network, and each reading ends in
 * networkChanged(), which fades the notice in or out. Showing and hiding also move the application
 * window's level, so the two belong together.
 */
#include "shell/loaders/AlertBackgroundView.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UILabel.h"
#include "shell/loaders/ApplicationWindowLevel.h"
#include "shell/loaders/LoaderNibs.h"

std::shared_ptr<AlertBackgroundView> AlertBackgroundView::create(CGRect frame) {
    auto view = std::make_shared<AlertBackgroundView>(Token{}, frame);
    view->setupView();
    return view;
}

AlertBackgroundView::AlertBackgroundView(Token, CGRect frame) : UIView(frame) {}

void AlertBackgroundView::setupView() {
    if (!NibRegistry::hasNib("AlertBackgroundView")) registerAlertBackgroundViewNib();
    bgView_ = NibRegistry::loadNibNamed("AlertBackgroundView", this).back();
    bgView_->setFrame(frame());
    addSubview(bgView_);
    setAlpha(0);
    // Stays last, because it takes a first reading at once and may start a fade; the zero alpha
    // must already be set by then.
    setUpReachability(weak_from_this());
}

void AlertBackgroundView::fadeTo(double alpha) {
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(0.5, 0, 1.0, 0.8, UIViewAnimationOptionCurveEaseInOut,
                                [weak, alpha] {
                                    // The weak pointer lets the notice go away before the block
                                    // runs.
                                    if (auto self = weak.lock()) self->setAlpha(alpha);
                                },
                                nullptr);
}

void AlertBackgroundView::showAnimation() {
    ApplicationWindowLevel::raiseAboveStatusBar();
    fadeTo(1);
}

void AlertBackgroundView::hideAnimation() {
    ApplicationWindowLevel::setNormal();
    fadeTo(0);
}

void AlertBackgroundView::setMessage(const std::string& text) {
    if (auto label = messageLbl()) label->setText(text);
}

void AlertBackgroundView::closeBtnTapped() {
    // The delegate is told while the notice is still in its superview.
    if (auto delegate = this->delegate()) delegate->didCloseAlertBackgroundView();
    removeFromSuperview();
}

void AlertBackgroundView::networkChanged() {
    if (hasInet())
        hideAnimation();
    else
        showAnimation();
}
