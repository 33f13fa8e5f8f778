/*
 * Puts up a small message panel that a tap on OK dismisses. create registers the builder, makes
 * the view and runs setup, which loads the panel, rounds its corners and starts the opening
 * animation. The builder stores weak references to panel, label and button in the view, while the
 * backdrop's tree owns them. Opening and closing both go through PopupAnimator with the same
 * backdrop and panel.
 */
#include "shell/onboarding/OnboardingAlertView.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"

namespace {
const char* const kNibName = "OnboardingAlertView";
constexpr CGFloat kPanelWidth = 280;
constexpr CGFloat kPanelHeight = 170;
constexpr CGFloat kMargin = 20;
constexpr CGFloat kButtonHeight = 44;

// The interface file: a backdrop with a white panel, the message and OK.
NibRegistry::Objects build(OnboardingAlertView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(area);
    // Centres the panel: in an area 390 wide its left edge is at (390 - 280) / 2 = 55.
    auto panel = std::make_shared<UIView>(CGRectMake((area.size.width - kPanelWidth) / 2,
                                                     (area.size.height - kPanelHeight) / 2, kPanelWidth, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(panel);

    auto message = std::make_shared<UILabel>(CGRectMake(kMargin, kMargin, kPanelWidth - 2 * kMargin, 70));
    message->setText("Please tap an option and continue.");
    message->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    message->setTextColor(AppConstants::app_tablecell_text_color());
    message->setTextAlignment(NSTextAlignment::Center);
    message->setNumberOfLines(0);
    panel->addSubview(message);

    // Measured from the panel's bottom: the top edge is at 170 - 20 - 44 = 106, which leaves 16
    // points below the message, whose frame ends at 90.
    auto ok = std::make_shared<UIButton>(
        CGRectMake(kMargin, kPanelHeight - kMargin - kButtonHeight, kPanelWidth - 2 * kMargin, kButtonHeight));
    ok->setTitle("OK", UIControlStateNormal);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    ok->setBackgroundColor(AppConstants::app_theme_color());
    panel->addSubview(ok);

    // A weak capture, since the view's own tree holds the button and a strong one would keep the
    // view alive.
    std::weak_ptr<OnboardingAlertView> weak = std::static_pointer_cast<OnboardingAlertView>(owner.shared_from_this());
    ok->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto view = weak.lock()) view->okButtonTapped();
    });
    owner.popupView_ = panel;
    owner.messageLabel_ = message;
    owner.okButton_ = ok;
    return {backdrop};
}
}  // namespace

std::shared_ptr<OnboardingAlertView> OnboardingAlertView::create(CGRect frame) {
    if (!NibRegistry::hasNib(kNibName)) NibRegistry::registerNib<OnboardingAlertView>(kNibName, build);
    auto view = std::make_shared<OnboardingAlertView>(Token{}, frame);
    view->setup();
    return view;
}

void OnboardingAlertView::setup() {
    bgView_ = NibRegistry::loadNibNamed(kNibName, this).back();
    bgView_->setFrame(bounds());
    addSubview(bgView_);
    // lock() is used unchecked here, which relies on build having set popupView_ and okButton_ and
    // on bgView_ keeping both alive.
    popupView_.lock()->layer()->setCornerRadius(10);
    auto ok = okButton_.lock();
    // The radius follows the button's height: 44 points give 14.52.
    ok->layer()->setCornerRadius(0.33 * ok->frame().size.height);
    openInAnimation();
}

void OnboardingAlertView::openInAnimation() { PopupAnimator::openStandard(bgView_, popupView_.lock()); }

void OnboardingAlertView::closeInAnimation() {
    PopupAnimator::closeStandard(shared_from_this(), bgView_, popupView_.lock());
}

void OnboardingAlertView::okButtonTapped() { closeInAnimation(); }
