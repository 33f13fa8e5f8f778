/*
 * Builds the view trees of the loaders and the alert background in code and registers each builder
 * under its class name. A builder sizes its tree from the owner's bounds, hands the inner views to
 * the owner through setters, and returns the backdrop as the one top-level object. The two loaders
 * hold those inner views weakly, so they last only while the backdrop does, and the loader has to
 * keep the backdrop.
 */
#include "shell/loaders/LoaderNibs.h"

#include <algorithm>

#include "platform/graphics/UIFont.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/loaders/AlertBackgroundView.h"
#include "shell/loaders/ZVLoaderFullView.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppConstants.h"

namespace {

// The ring sits in the middle of its box at half the box's side.
std::shared_ptr<UIImageView> ringIn(const std::shared_ptr<UIView>& box) {
    // The shorter side counts, so the image stays square in an oblong box: a 90 by 90 box gives a
    // 45-point image at 22.5, 22.5.
    const CGRect area = box->bounds();
    const CGFloat side = std::min(area.size.width, area.size.height) / 2;
    auto image = std::make_shared<UIImageView>(
        CGRectMake((area.size.width - side) / 2, (area.size.height - side) / 2, side, side));
    image->setContentMode(UIViewContentModeScaleAspectFit);
    box->addSubview(image);
    return image;
}

NibRegistry::Objects buildLoader(ZVLoaderView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    backdrop->setBackgroundColor(UIColor::clearColor());
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    box->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(box);
    owner.setLoaderBGView(box);
    owner.setLoader(ringIn(box));
    // The loader takes the last object of this list as its background view, so the backdrop must
    // stay last if others are added.
    return {backdrop};
}

NibRegistry::Objects buildFullLoader(ZVLoaderFullView& owner) {
    constexpr CGFloat kBox = 90;
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    backdrop->setBackgroundColor(UIColor::colorWithWhite(0, 0.25));
    // In an owner of 390 by 844 the box lands at 150, 377.
    auto container = std::make_shared<UIView>(
        CGRectMake((area.size.width - kBox) / 2, (area.size.height - kBox) / 2, kBox, kBox));
    container->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(container);
    owner.setLoaderContainer(container);
    owner.setLoaderImageView(ringIn(container));
    return {backdrop};
}

NibRegistry::Objects buildAlertBackground(AlertBackgroundView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    backdrop->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
    constexpr CGFloat kPanelHeight = 150;
    auto panel = std::make_shared<UIView>(
        CGRectMake(20, (area.size.height - kPanelHeight) / 2, area.size.width - 40, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(10);
    backdrop->addSubview(panel);

    // The message ends at 90 and the button starts at 100, which leaves a gap of 10. A change of
    // kPanelHeight moves the button but not the message.
    auto message = std::make_shared<UILabel>(CGRectMake(20, 20, panel->bounds().size.width - 40, 70));
    message->setText("No Internet");
    message->setNumberOfLines(0);
    message->setTextAlignment(NSTextAlignment::Center);
    message->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    message->setTextColor(AppConstants::app_textfield_text_color());
    panel->addSubview(message);

    auto close = std::make_shared<UIButton>(CGRectMake(0, kPanelHeight - 50, panel->bounds().size.width, 50));
    close->setTitle("Close", UIControlStateNormal);
    close->setAnswersEscape();
    close->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    close->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    panel->addSubview(close);
    // The button sits in the tree the owner is to hold, so a strong capture would form a cycle and
    // keep the alert alive. shared_from_this also needs an owner already held by a shared_ptr, so
    // this builder cannot run from the owner's constructor.
    std::weak_ptr<AlertBackgroundView> weak = std::static_pointer_cast<AlertBackgroundView>(owner.shared_from_this());
    close->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto view = weak.lock()) view->closeBtnTapped();
    });
    owner.setMessageLbl(message);
    owner.setCloseButton(close);
    return {backdrop};
}

}  // namespace

// ZVLoaderView calls this when hasNib finds no entry, so the name here must match the one it then
// loads.
void registerZVLoaderViewNib() { NibRegistry::registerNib<ZVLoaderView>("ZVLoaderView", buildLoader); }
void registerZVLoaderFullViewNib() { NibRegistry::registerNib<ZVLoaderFullView>("ZVLoaderFullView", buildFullLoader); }
void registerAlertBackgroundViewNib() {
    NibRegistry::registerNib<AlertBackgroundView>("AlertBackgroundView", buildAlertBackground);
}
