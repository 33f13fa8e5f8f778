/*
 * Drives the custom question from creation to closing. `create` sizes the alert, loads its
 * interface and starts the opening animation; `alertWithTitle` then sets the texts, folds away an
 * unneeded cancel button and enlarges the panel for a long message. Taps go to the action handler
 * and do not close anything by themselves; `closeAlertView` starts the closing animation. The
 * methods share the weak outlets that loading the interface fills in.
 */
#include "shell/popups/ZVCustomAlertView.h"

#include <algorithm>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/NSLayoutConstraintDescription.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/PopupNibs.h"
#include "store/AppConstants.h"

namespace {
// Room between a grown message and the buttons.
constexpr CGFloat kMessageGap = 6;
}  // namespace

std::shared_ptr<ZVCustomAlertView> ZVCustomAlertView::create() {
    auto alert = std::make_shared<ZVCustomAlertView>(Token{});
    // The size must be known before `setup`, because the builder centres the panel in the alert's
    // bounds.
    if (auto window = AppConstants::keyWindow()) alert->setFrame(window->frame());
    alert->setup();
    return alert;
}

ZVCustomAlertView::ZVCustomAlertView(Token) {}

void ZVCustomAlertView::setup() {
    if (!NibRegistry::hasNib("ZVCustomAlertView")) registerZVCustomAlertViewNib();
    bgView_ = NibRegistry::loadNibNamed("ZVCustomAlertView", this).back();
    bgView_->setFrame(frame());
    addSubview(bgView_);
    // The shadow has a view of its own because the panel clips to its bounds, which would cut off
    // a shadow drawn by the panel's own layer.
    if (auto shadow = shadowView()) {
        const auto& layer = shadow->layer();
        layer->setShadowColor(UIColor::blackColor());
        layer->setShadowRadius(5);
        layer->setShadowOffset(CGSizeMake(0, 0.25));
        layer->setShadowOpacity(0.5F);
        layer->setCornerRadius(5);
    }
    if (auto cancel = cancelButton()) {
        cancel->layer()->setBorderColor(UIColor::colorWithWhite(0.7, 1));
        cancel->layer()->setBorderWidth(0.3);
    }
    openInAnimation();
}

void ZVCustomAlertView::alertWithTitle(const std::string& title, const std::string& message,
                                       const std::string& defaultButtonTitle, const std::string& cancelButtonTitle) {
    if (cancelButtonTitle.empty()) {
        // No cancel button: its width goes to nothing and the default button takes the row.
        auto row = bottomView();
        if (auto old = cancelConstraint(); old && row) {
            // A constraint's multiplier can't be changed in place, so a copy with multiplier 0
            // replaces the old one. The cancel button's right edge then falls to 0, and the row's
            // layout gives the default button all 280 points.
            auto collapsed = NSLayoutConstraintDescription::constraintWithMultiplier(*old, 0);
            row->removeConstraint(old);
            row->addConstraint(collapsed);
            layoutIfNeeded();
        }
    }
    if (auto label = titleLabel()) label->setText(title);
    if (auto label = messageLabel()) label->setText(message);
    // Escape answers "No"; an alert with one button, that button.
    if (auto button = defaultButton()) {
        button->setTitle(defaultButtonTitle, UIControlStateNormal);
        button->setAnswersEscape(cancelButtonTitle.empty());
    }
    if (auto button = cancelButton()) {
        button->setTitle(cancelButtonTitle, UIControlStateNormal);
        button->setAnswersEscape(!cancelButtonTitle.empty());
    }
    fitMessage();
}

// Only ever enlarges the panel. When called again with the same text it finds the room already
// there and changes nothing.
void ZVCustomAlertView::fitMessage() {
    auto label = messageLabel();
    auto panel = popupView();
    auto row = bottomView();
    if (!label || !panel || !row) return;
    // The panel grows by what the message needs beyond its place, and stays
    // centred; a message never runs under the buttons or is cut.
    const CGRect place = label->frame();
    // The width is fixed and the height left open, so the label reports the height of its wrapped
    // text.
    const CGFloat needed = label->sizeThatFits(CGSizeMake(place.size.width, 0)).height;
    const CGFloat limit = bounds().size.height - 80;
    // A message needing 90 points in a place 54 high gives 90 + 6 - 54 = 42. The panel then grows
    // from 200 to 242 and moves up by 21, and the row moves down by 42 to 198, again 44 above the
    // foot.
    CGFloat grow = needed + kMessageGap - place.size.height;
    grow = std::min(grow, limit - panel->frame().size.height);
    // A short message gives a negative value and keeps the initial panel; so does an alert whose
    // bounds are too low for any growth.
    if (grow <= 0) return;
    label->setFrame(CGRectMake(place.origin.x, place.origin.y, place.size.width, place.size.height + grow));
    CGRect frame = panel->frame();
    frame.size.height += grow;
    frame.origin.y -= grow / 2;
    // Panel and shadow are siblings in the backdrop, so the same frame fits both and keeps them
    // aligned.
    for (const auto& part : {panel, shadowView()})
        if (part) part->setFrame(frame);
    row->setFrame(CGRectOffset(row->frame(), 0, grow));
}

void ZVCustomAlertView::showTitleImage(bool show) {
    if (auto image = titleImageView()) image->setHidden(!show);
}

void ZVCustomAlertView::defaultButtonTapped(const std::shared_ptr<UIControl>&) {
    // Calling a copy keeps the function alive even if the handler sets another action handler
    // while it runs. With no handler set, a tap has no effect.
    if (auto handler = actionHandler_) handler(kDefaultButton);
}

void ZVCustomAlertView::cancelButtonTapped(const std::shared_ptr<UIControl>&) {
    if (auto handler = actionHandler_) handler(kCancelButton);
}

void ZVCustomAlertView::closeAlertView() { closeInAnimation(); }

void ZVCustomAlertView::openInAnimation() { PopupAnimator::openCustomAlert(bgView_, popupView(), shadowView()); }

void ZVCustomAlertView::closeInAnimation() {
    PopupAnimator::closeCustomAlert(shared_from_this(), bgView_, popupView(), shadowView());
}
