/*
 * Builds and runs an overlay that sends the user to the system settings.
 * registerSettingsOverlayNib stores a builder with its texts under a nib name; setup() later loads
 * that name, which runs build() with the overlay as owner and gives back the backdrop as bgView_.
 * build() draws the panel through makePermissionPanel and wires two buttons to the overlay's tap
 * methods. The nib must therefore be registered before setup(), and the overlay must already be
 * held by a shared_ptr.
 */
#include "shell/popups/SettingsOverlayView.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kPanelWidth = 300;
constexpr CGFloat kPanelHeight = 300;
constexpr CGFloat kMargin = 20;
constexpr CGFloat kButtonHeight = 44;

NibRegistry::Objects build(SettingsOverlayView& owner, const SettingsOverlayTexts& texts) {
    auto [backdrop, panel, margin, textWidth] = makePermissionPanel(owner.bounds(), texts, kPanelHeight, 60);
    // Fixed offsets in a panel 300 high: the message ends at 186 (126 + 60), this button runs from
    // 196 to 240 and Close from 246 to 290.
    auto settings = std::make_shared<UIButton>(CGRectMake(margin, 196, textWidth, kButtonHeight));
    settings->setTitle("Go to Settings", UIControlStateNormal);
    settings->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    settings->setBackgroundColor(AppConstants::app_theme_color());
    settings->layer()->setCornerRadius(kButtonHeight / 2);
    panel->addSubview(settings);

    auto close = std::make_shared<UIButton>(CGRectMake(margin, 246, textWidth, kButtonHeight));
    close->setTitle("Close", UIControlStateNormal);
    close->setAnswersEscape();
    close->setTitleColor(AppConstants::app_title_gray_color(), UIControlStateNormal);
    panel->addSubview(close);

    // The overlay holds these buttons through its views, so a strong capture would form a cycle
    // and keep it alive for good. shared_from_this() needs an owning shared_ptr, which is why
    // building waits for setup() and cannot move into the constructor.
    std::weak_ptr<SettingsOverlayView> weak = std::static_pointer_cast<SettingsOverlayView>(owner.shared_from_this());
    settings->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto overlay = weak.lock()) overlay->gotoSettingsButtonTapped(sender);
    });
    close->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto overlay = weak.lock()) overlay->closeButtonTapped(sender);
    });
    owner.setSettingsButton(settings);
    owner.setCloseButton(close);
    // The backdrop is the one top-level object, and setup() picks it with back().
    return {backdrop};
}
}  // namespace

PermissionPanel makePermissionPanel(CGRect area, SettingsOverlayTexts texts, CGFloat panelHeight, CGFloat messageHeight) {
    // Just the size of the area counts, not its origin; in one 390 wide the panel starts at x 45,
    // (390 - 300) / 2.
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    auto panel = std::make_shared<UIView>(CGRectMake((area.size.width - kPanelWidth) / 2,
                                                     (area.size.height - panelHeight) / 2, kPanelWidth, panelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(10);
    backdrop->addSubview(panel);

    auto artwork = std::make_shared<UIImageView>(CGRectMake((kPanelWidth - 64) / 2, kMargin, 64, 64));
    artwork->setImage(UIImage::imageNamed(texts.image));
    artwork->setContentMode(UIViewContentModeScaleAspectFit);
    panel->addSubview(artwork);

    const CGFloat textWidth = kPanelWidth - 2 * kMargin;
    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, 96, textWidth, 26));
    title->setText(texts.title);
    title->setFont(UIFont::fontWithName("Avenir-Heavy", 19));
    title->setTextAlignment(NSTextAlignment::Center);
    // A long title ("Background App Refresh Off") is set smaller rather than cut.
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumScaleFactor(0.7);
    panel->addSubview(title);

    auto message = std::make_shared<UILabel>(CGRectMake(kMargin, 126, textWidth, messageHeight));
    message->setText(texts.message);
    message->setFont(UIFont::fontWithName("Avenir-Book", 15));
    message->setTextAlignment(NSTextAlignment::Center);
    message->setNumberOfLines(0);
    panel->addSubview(message);
    return {backdrop, panel, kMargin, textWidth};
}

std::shared_ptr<UIButton> addPermissionButton(const PermissionPanel& panel, CGFloat panelHeight, const std::string& title,
                                              std::function<void(const std::shared_ptr<UIControl>&)> action) {
    constexpr CGFloat kWideButtonHeight = 50;
    // Placed from the bottom up: with height 300 and margin 20 the top is at 230 and 20 points
    // stay free below. panelHeight must be the value given to makePermissionPanel.
    auto button = std::make_shared<UIButton>(CGRectMake(panel.margin, panelHeight - panel.margin - kWideButtonHeight,
                                                        panel.textWidth, kWideButtonHeight));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundColor(AppConstants::app_theme_color());
    button->layer()->setCornerRadius(kWideButtonHeight / 2);
    button->addTarget(UIControlEventTouchUpInside, std::move(action));
    panel.panel->addSubview(button);
    return button;
}

void registerSettingsOverlayNib(const std::string& nibName, SettingsOverlayTexts texts) {
    if (NibRegistry::hasNib(nibName)) return;
    // The texts are copied into the builder because it runs later, at loading, when this call's
    // own copy is gone.
    NibRegistry::registerNib<SettingsOverlayView>(
        nibName, std::function<NibRegistry::Objects(SettingsOverlayView&)>(
                     [texts](SettingsOverlayView& owner) { return build(owner, texts); }));
}

void SettingsOverlayView::setup(const std::string& nibName, CGRect frame) {
    // back() needs at least one object, so a replacement nib must list its backdrop last.
    bgView_ = NibRegistry::loadNibNamed(nibName, this).back();
    bgView_->setFrame(frame);
    addSubview(bgView_);
    bgView_->setBackgroundColor(PopupAnimator::darkBackdropColor());
}

void SettingsOverlayView::gotoSettingsButtonTapped(const std::shared_ptr<UIControl>&) {
    // The overlay is not closed here; it stays until the Close button or another caller runs
    // closeView().
    UIApplication::sharedApplication().openURL(UIApplicationOpenSettingsURLString, {}, nullptr);
}

void SettingsOverlayView::closeButtonTapped(const std::shared_ptr<UIControl>&) { closeView(); }

void SettingsOverlayView::closeView() { PopupAnimator::closeSlideAway(shared_from_this(), bgView_); }
