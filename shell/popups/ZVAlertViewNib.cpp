/*
 * Builds the alert's view tree in code and registers it under the name that `ZVAlertView` loads.
 * The builder lays out a fixed-size panel centred on a backdrop, connects the buttons to the
 * owner's tap methods and fills the owner's outlets. It sets no texts and hides no button;
 * `alertWithTitle` does both afterwards and adjusts the panel's height.
 */
#include "platform/graphics/UIFont.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "shell/popups/PopupNibs.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppConstants.h"

namespace {

constexpr CGFloat kPanelWidth = 270;
constexpr CGFloat kPanelHeight = 176;
constexpr CGFloat kMargin = 16;
constexpr CGFloat kButtonHeight = 44;
// 176 - 44 = 132, so the buttons end exactly at the panel's foot.
constexpr CGFloat kButtonTop = kPanelHeight - kButtonHeight;

std::shared_ptr<UIButton> alertButton(CGRect frame) {
    auto button = std::make_shared<UIButton>(frame);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    return button;
}

// The owner must already have its final size and be held by a shared pointer, since both its
// bounds and `shared_from_this` are used here.
NibRegistry::Objects build(ZVAlertView& owner) {
    const CGRect area = owner.bounds();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));

    auto panel = std::make_shared<UIView>(CGRectMake((area.size.width - kPanelWidth) / 2,
                                                     (area.size.height - kPanelHeight) / 2, kPanelWidth,
                                                     kPanelHeight));
    backdrop->addSubview(panel);

    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, kMargin, kPanelWidth - 2 * kMargin, 24));
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setTextAlignment(NSTextAlignment::Center);
    panel->addSubview(title);

    // The height is 132 - 44 - 12 = 76, which leaves 12 points above the buttons.
    // `fitPanelToMessage` keeps that gap when it changes the height.
    auto message = std::make_shared<UITextView>(
        CGRectMake(kMargin, 44, kPanelWidth - 2 * kMargin, kButtonTop - 44 - 12));
    message->setFont(UIFont::systemFontOfSize(14));
    message->setTextAlignment(NSTextAlignment::Center);
    message->setEditable(false);
    message->setBackgroundColor(UIColor::clearColor());
    panel->addSubview(message);

    // The line starts at 131.5, below the message's foot at 120, so it moves along with the
    // buttons when the panel is resized.
    auto separator = std::make_shared<UIView>(CGRectMake(0, kButtonTop - 0.5, kPanelWidth, 0.5));
    separator->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    panel->addSubview(separator);

    // The single button covers the same row as the other two together, which works because
    // `alertWithTitle` hides one set or the other.
    auto single = alertButton(CGRectMake(0, kButtonTop, kPanelWidth, kButtonHeight));
    auto cancel = alertButton(CGRectMake(0, kButtonTop, kPanelWidth / 2, kButtonHeight));
    auto ok = alertButton(CGRectMake(kPanelWidth / 2, kButtonTop, kPanelWidth / 2, kButtonHeight));
    ok->setTag(1);  // logged as "Yes"
    for (const auto& button : {single, cancel, ok}) panel->addSubview(button);
    // A question's cancel, or the one button of a message (one of them shows).
    single->setAnswersEscape();
    cancel->setAnswersEscape();
    // Return answers the question's Ok, or the message's one button.
    single->setAnswersReturn();
    ok->setAnswersReturn();

    // The alert holds the buttons through its view tree and the buttons hold these handlers, so a
    // strong pointer here would form a cycle and keep the alert from being freed.
    std::weak_ptr<ZVAlertView> weak = std::static_pointer_cast<ZVAlertView>(owner.shared_from_this());
    auto yes = [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto alert = weak.lock()) alert->yesButtonTapped(sender);
    };
    ok->addTarget(UIControlEventTouchUpInside, yes);
    single->addTarget(UIControlEventTouchUpInside, yes);
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto alert = weak.lock()) alert->cancelButtonTapped(sender);
    });

    // The outlets are weak and don't keep the parts alive. Once this function returns, the
    // backdrop's subview tree does, so each part must have been added to it.
    owner.setPopupView(panel);
    owner.setAlertLabel(title);
    owner.setMessageLabel(message);
    owner.setSingleButton(single);
    owner.setCancelButton(cancel);
    owner.setOkButton(ok);
    return {backdrop};
}

}  // namespace

void registerZVAlertViewNib() { NibRegistry::registerNib<ZVAlertView>("ZVAlertView", build); }
