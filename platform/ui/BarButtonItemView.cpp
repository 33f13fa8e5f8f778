/*
 * Turns a bar item into the view that stands for it. A custom view is handed back as it is,
 * without sizing or a tap handler; any other item gets a new system button, dressed from the
 * item's values at that moment and sized last, when its content and font are known.
 */
#include "platform/ui/BarButtonItemView.h"

#include <algorithm>
#include <string>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"

namespace {

constexpr CGFloat kItemFontSize = 17;
constexpr CGFloat kItemPadding = 6;

std::string systemTitle(UIBarButtonSystemItem item) {
    switch (item) {
        case UIBarButtonSystemItemDone: return "Done";
        case UIBarButtonSystemItemCancel: return "Cancel";
        case UIBarButtonSystemItemEdit: return "Edit";
        case UIBarButtonSystemItemSave: return "Save";
        case UIBarButtonSystemItemAdd: return "+";
        default: return "";
    }
}

// The image of a system item drawn as a picture rather than a word.
std::string systemImageName(UIBarButtonSystemItem item) {
    return item == UIBarButtonSystemItemAction ? "UIBarButtonSystemItemAction" : "";
}

}  // namespace

bool isBarSpace(const UIBarButtonItem& item) {
    // An item without a system item compares unequal to both values, so it is never taken for a
    // space.
    return item.systemItem() == UIBarButtonSystemItemFlexibleSpace ||
           item.systemItem() == UIBarButtonSystemItemFixedSpace;
}

std::shared_ptr<UIView> makeBarButtonItemView(const std::shared_ptr<UIBarButtonItem>& item, CGFloat barHeight) {
    if (item->customView()) return item->customView();
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    std::string title = item->systemItem() ? systemTitle(*item->systemItem()) : item->title();
    bool bold = item->style() == UIBarButtonItemStyleDone || item->systemItem() == UIBarButtonSystemItemDone;
    const std::string imageName = item->systemItem() ? systemImageName(*item->systemItem()) : item->imageName();
    // An image that cannot be found falls back to the title, which for a system item may be empty.
    auto image = imageName.empty() ? nullptr : TextMeasuring::imageNamed(imageName);
    if (image) {
        button->setImage(image, UIControlStateNormal);
    } else {
        button->setTitle(title, UIControlStateNormal);
        CGFloat size = item->systemItem() == UIBarButtonSystemItemAdd ? 28 : kItemFontSize;
        const auto attributes = item->titleTextAttributesForState(UIControlStateNormal);
        auto font = attributeIn<UIFont>(attributes, NSFontAttributeName);
        // A font from the item's attributes applies only to items with their own title and
        // replaces the bold choice too; system items keep the system font. The colour below
        // applies to both.
        button->titleLabel()->setFont(font && !item->systemItem() ? font : TextMeasuring::systemFontOfSize(size, bold));
        if (auto colour = attributeIn<UIColor>(attributes, NSForegroundColorAttributeName))
            button->setTitleColor(colour, UIControlStateNormal);
    }
    if (item->tintColor()) button->setTintColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    button->setAnswersEscape(item->answersEscape());
    // The button does not keep the item alive; once the item is gone, a tap does nothing.
    std::weak_ptr<UIBarButtonItem> weak = item;
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        auto tapped = weak.lock();
        // Asks the item again at the tap, since the button's own enabled state was copied when it
        // was made.
        if (tapped && tapped->isEnabled() && tapped->action()) tapped->action()();
    });
    CGSize fits = button->sizeThatFits(CGSizeZero);
    // At least as wide as the bar is high: in a bar of 44, a title 20 wide gets 44 and one 60 wide
    // gets 72.
    button->setFrame(CGRectMake(0, 0, std::max<CGFloat>(fits.width + 2 * kItemPadding, barHeight), barHeight));
    return button;
}
