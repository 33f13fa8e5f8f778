#include "shell/popups/EnableLocationServicesView.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIApplication.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/PopupNibs.h"

std::shared_ptr<EnableLocationServicesView> EnableLocationServicesView::create(CGRect frame) {
    auto overlay = std::make_shared<EnableLocationServicesView>(Token{}, frame);
    overlay->setup(frame);
    return overlay;
}

EnableLocationServicesView::EnableLocationServicesView(Token, CGRect frame) : UIView(frame) {}

void EnableLocationServicesView::setup(CGRect frame) {
    if (!NibRegistry::hasNib("EnableLocationServicesView")) registerEnableLocationServicesViewNib();
    bgView_ = NibRegistry::loadNibNamed("EnableLocationServicesView", this).back();
    bgView_->setFrame(frame);
    addSubview(bgView_);
    bgView_->setBackgroundColor(PopupAnimator::darkBackdropColor());
}

void EnableLocationServicesView::gotoSettingsButtonTapped(const std::shared_ptr<UIControl>&) {
    UIApplication::sharedApplication().openURL(UIApplicationOpenSettingsURLString, {}, nullptr);
}

void EnableLocationServicesView::closeButtonTapped(const std::shared_ptr<UIControl>&) { closeView(); }

void EnableLocationServicesView::closeView() { PopupAnimator::closeSlideAway(shared_from_this(), bgView_); }
