#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/EnableLocationServicesView.h"
#include "shell/popups/PopupNibs.h"
#include "store/AppConstants.h"

namespace {

constexpr CGFloat kPanelWidth = 300;
constexpr CGFloat kPanelHeight = 300;
constexpr CGFloat kMargin = 20;
constexpr CGFloat kButtonHeight = 44;

NibRegistry::Objects build(EnableLocationServicesView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));

    auto panel = std::make_shared<UIView>(CGRectMake((area.size.width - kPanelWidth) / 2,
                                                     (area.size.height - kPanelHeight) / 2, kPanelWidth,
                                                     kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(10);
    backdrop->addSubview(panel);

    auto artwork = std::make_shared<UIImageView>(CGRectMake((kPanelWidth - 64) / 2, kMargin, 64, 64));
    artwork->setImage(UIImage::imageNamed("location_services"));
    artwork->setContentMode(UIViewContentModeScaleAspectFit);
    panel->addSubview(artwork);

    const CGFloat textWidth = kPanelWidth - 2 * kMargin;
    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, 96, textWidth, 26));
    title->setText("Location Services Off");
    title->setFont(UIFont::fontWithName("Avenir-Heavy", 19));
    title->setTextAlignment(NSTextAlignment::Center);
    panel->addSubview(title);

    auto message = std::make_shared<UILabel>(CGRectMake(kMargin, 126, textWidth, 60));
    message->setText("Allow location access \"Always\" in Settings so your drives are recorded.");
    message->setFont(UIFont::fontWithName("Avenir-Book", 15));
    message->setTextAlignment(NSTextAlignment::Center);
    message->setNumberOfLines(0);
    panel->addSubview(message);

    auto settings = std::make_shared<UIButton>(CGRectMake(kMargin, 196, textWidth, kButtonHeight));
    settings->setTitle("Go to Settings", UIControlStateNormal);
    settings->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    settings->setBackgroundColor(AppConstants::app_theme_color());
    settings->layer()->setCornerRadius(kButtonHeight / 2);
    panel->addSubview(settings);

    auto close = std::make_shared<UIButton>(CGRectMake(kMargin, 246, textWidth, kButtonHeight));
    close->setTitle("Close", UIControlStateNormal);
    close->setTitleColor(AppConstants::app_title_gray_color(), UIControlStateNormal);
    panel->addSubview(close);

    std::weak_ptr<EnableLocationServicesView> weak =
        std::static_pointer_cast<EnableLocationServicesView>(owner.shared_from_this());
    settings->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto overlay = weak.lock()) overlay->gotoSettingsButtonTapped(sender);
    });
    close->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto overlay = weak.lock()) overlay->closeButtonTapped(sender);
    });
    owner.setSettingsButton(settings);
    owner.setCloseButton(close);
    return {backdrop};
}

}  // namespace

void registerEnableLocationServicesViewNib() {
    NibRegistry::registerNib<EnableLocationServicesView>("EnableLocationServicesView", build);
}
