/*
 * Builds the custom alert's view tree in code and registers it under the name that
 * `ZVCustomAlertView` loads. A shadow view and a clipped panel lie on a backdrop; the panel stacks
 * image, title, message and a button row whose split follows the cancel button's width. The
 * builder then routes taps to the owner and hands it the outlets, including the width constraint
 * that `alertWithTitle` replaces when there is no cancel title.
 */
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupNibs.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/AppConstants.h"

namespace {

constexpr CGFloat kPanelWidth = 280;
constexpr CGFloat kPanelHeight = 200;
constexpr CGFloat kMargin = 16;
constexpr CGFloat kImageSide = 48;
constexpr CGFloat kRowHeight = 44;

// The button row: the cancel button keeps the width its constraint gives it
// and the default button takes the rest of the row.
class ButtonRow : public UIView {
public:
    using UIView::UIView;
    // Weak pointers suffice, as the row already owns both buttons as its subviews.
    std::weak_ptr<UIView> cancel;
    std::weak_ptr<UIView> fill;

    void layoutSubviews() override {
        auto left = cancel.lock();
        auto right = fill.lock();
        if (!left || !right) return;
        // Takes the cancel button's actual frame: with a right edge at 140 the default button
        // covers 140 to 280, and with an edge at 0 the whole row.
        const CGFloat split = CGRectGetMaxX(left->frame());
        right->setFrame(CGRectMake(split, 0, bounds().size.width - split, bounds().size.height));
    }
};

std::shared_ptr<UIButton> rowButton(CGRect frame, std::shared_ptr<UIColor> titleColor) {
    auto button = std::make_shared<UIButton>(frame);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    button->setTitleColor(std::move(titleColor), UIControlStateNormal);
    return button;
}

// Needs an owner that is already sized and held by a shared pointer, because the layout uses its
// bounds and the handlers use `shared_from_this`.
NibRegistry::Objects build(ZVCustomAlertView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    const CGRect panelFrame = CGRectMake((area.size.width - kPanelWidth) / 2, (area.size.height - kPanelHeight) / 2,
                                         kPanelWidth, kPanelHeight);

    // Added before the panel so that it lies behind it. The white fill gives the layer a solid
    // shape to cast its shadow from.
    auto shadow = std::make_shared<UIView>(panelFrame);
    shadow->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(shadow);

    auto panel = std::make_shared<UIView>(panelFrame);
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(5);
    panel->setClipsToBounds(true);
    backdrop->addSubview(panel);

    // The image spans 14 to 62 from the panel's top, followed by the title from 68 to 92, the
    // message from 96 to 150 and the row from 156. `showTitleImage` hides the image without moving
    // the rest.
    auto image = std::make_shared<UIImageView>(
        CGRectMake((kPanelWidth - kImageSide) / 2, 14, kImageSide, kImageSide));
    image->setImage(UIImage::imageNamed("ZVCustomAlertTitle"));
    image->setContentMode(UIViewContentModeScaleAspectFit);
    panel->addSubview(image);

    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, 68, kPanelWidth - 2 * kMargin, 24));
    title->setFont(UIFont::fontWithName("Avenir-Heavy", 17));
    title->setTextAlignment(NSTextAlignment::Center);
    panel->addSubview(title);

    auto message = std::make_shared<UILabel>(CGRectMake(kMargin, 96, kPanelWidth - 2 * kMargin, 54));
    message->setFont(UIFont::fontWithName("Avenir-Book", 14));
    message->setTextAlignment(NSTextAlignment::Center);
    // Zero lifts the limit on lines; with a fixed limit, `fitMessage` would measure a cut message
    // and grow the panel too little.
    message->setNumberOfLines(0);
    panel->addSubview(message);

    auto row = std::make_shared<ButtonRow>(CGRectMake(0, kPanelHeight - kRowHeight, kPanelWidth, kRowHeight));
    panel->addSubview(row);
    // Both buttons start at half the row, 140 points, matching what the constraint below asks for.
    auto cancel = rowButton(CGRectMake(0, 0, kPanelWidth / 2, kRowHeight), AppConstants::app_title_gray_color());
    auto byDefault = rowButton(CGRectMake(kPanelWidth / 2, 0, kPanelWidth / 2, kRowHeight),
                               AppConstants::app_theme_color());
    row->addSubview(cancel);
    row->addSubview(byDefault);
    row->cancel = cancel;
    row->fill = byDefault;
    // The width is 0.5 of the row plus 0, so 140 of 280. The constraint sits on the row because
    // that holds both views it relates, and `alertWithTitle` removes it from the same row.
    auto cancelWidth = NSLayoutConstraint::constraintWithItem(cancel, NSLayoutAttributeWidth, NSLayoutRelationEqual,
                                                              row, NSLayoutAttributeWidth, 0.5, 0);
    cancelWidth->setIdentifier("cancelWidth");
    row->addConstraint(cancelWidth);

    // The handlers belong to buttons inside the alert's own view tree, so capturing a strong
    // pointer would keep the alert alive through itself.
    std::weak_ptr<ZVCustomAlertView> weak = std::static_pointer_cast<ZVCustomAlertView>(owner.shared_from_this());
    byDefault->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto alert = weak.lock()) alert->defaultButtonTapped(sender);
    });
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto alert = weak.lock()) alert->cancelButtonTapped(sender);
    });

    // These outlets are weak: the views live through the returned backdrop's tree, and the
    // constraint through the row.
    owner.setPopupView(panel);
    owner.setShadowView(shadow);
    owner.setTitleImageView(image);
    owner.setTitleLabel(title);
    owner.setMessageLabel(message);
    owner.setBottomView(row);
    owner.setCancelButton(cancel);
    owner.setDefaultButton(byDefault);
    owner.setCancelConstraint(cancelWidth);
    return {backdrop};
}

}  // namespace

// The name must match the one `setup` checks and loads.
void registerZVCustomAlertViewNib() { NibRegistry::registerNib<ZVCustomAlertView>("ZVCustomAlertView", build); }
