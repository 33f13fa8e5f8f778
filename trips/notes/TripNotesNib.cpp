/*
 * Builds the view tree of the notes popup in code: a backdrop, a white panel on it, a title bar
 * with two buttons, and the text view. The builder is registered under the name that TripNotesView
 * loads; it reads the owner's bounds and area, wires the buttons to the owner's methods and hands
 * the parts back through connect(). The owner must therefore have its geometry set and be held by
 * a shared_ptr before loading.
 */
#include "trips/notes/TripNotesNib.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "store/AppConstants.h"
#include "trips/notes/TripNotesView.h"

namespace {

constexpr CGFloat kMargin = 15;
constexpr CGFloat kPanelHeight = 230;
constexpr CGFloat kBarHeight = 50;

std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    return button;
}

NibRegistry::Objects build(TripNotesView& owner) {
    // The backdrop over the whole window, the panel on the opener's area of it.
    const CGRect whole = owner.bounds();
    const CGRect area = owner.area();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, whole.size.width, whole.size.height));
    // An area 375 wide gives a panel of 345, a title of 185 between the buttons and a text view of
    // 315.
    const CGFloat width = area.size.width - 2 * kMargin;
    // Placed where the bottom constraint below will put it: in a window 667 high the top is 667 -
    // 216 - 230 = 221.
    auto panel = std::make_shared<UIView>(CGRectMake(area.origin.x + kMargin,
                                                     whole.size.height - TripNotesView::kRestingBottom - kPanelHeight,
                                                     width, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(10);
    backdrop->addSubview(panel);

    // The 80 points left free on each side hold a 75-point button and its 5-point gap from the
    // panel's edge.
    auto title = std::make_shared<UILabel>(CGRectMake(80, 0, width - 160, kBarHeight));
    title->setText("Notes");
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    title->setTextColor(AppConstants::app_navBar_title_color());
    panel->addSubview(title);
    auto cancel = barButton(CGRectMake(5, 0, 75, kBarHeight), "Cancel");
    cancel->setAnswersEscape();
    auto save = barButton(CGRectMake(width - 80, 0, 75, kBarHeight), "Save");
    panel->addSubview(cancel);
    panel->addSubview(save);

    auto text = std::make_shared<UITextView>(
        CGRectMake(kMargin, kBarHeight, width - 2 * kMargin, kPanelHeight - kBarHeight - kMargin));
    text->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    text->setTextColor(AppConstants::app_textfield_text_color());
    text->setBackgroundColor(AppConstants::app_background_color());
    text->layer()->setCornerRadius(5);
    panel->addSubview(text);

    // Reads as backdrop bottom = panel bottom + 216. The popup changes this constant to lift the
    // panel, so a larger value means a higher panel.
    auto bottom = NSLayoutConstraint::constraintWithItem(backdrop, NSLayoutAttributeBottom, NSLayoutRelationEqual,
                                                         panel, NSLayoutAttributeBottom, 1,
                                                         TripNotesView::kRestingBottom);
    backdrop->addConstraint(bottom);

    // Weak, because the owner keeps the backdrop and through it the buttons; a strong capture
    // would keep the popup alive in a cycle.
    std::weak_ptr<TripNotesView> weak = std::static_pointer_cast<TripNotesView>(owner.shared_from_this());
    save->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->saveBtnTapped();
    });
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->cancelBtnTapped();
    });
    // The outlets are weak pointers, so the parts need another owner once this function returns:
    // the view tree for the views, the backdrop for the constraint.
    owner.connect({panel, text, bottom, save, cancel});
    return {backdrop};
}

}  // namespace

void registerTripNotesViewNib() { NibRegistry::registerNib<TripNotesView>("TripNotesView", build); }
