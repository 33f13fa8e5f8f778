/*
 * Builds and places a navigation bar's subviews from its stack of items. Changes reach the views
 * through a layout pass, which compares a text key of the current content with the key of the last
 * build. Only a difference makes the views again, while placing them runs at every pass. Building
 * gives the side views their sizes and order, and placing relies on both, so it has to come
 * second.
 */
#include "platform/ui/UINavigationBar.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/BarButtonItemView.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"

namespace {

constexpr CGFloat kItemFontSize = 17;
constexpr CGFloat kItemPadding = 6;
constexpr CGFloat kSpacing = 8;
// A back title longer than this gives way to "Back", as on the phone.
constexpr CGFloat kLongestBackTitle = 110;

// The text tells which object is used, not what it holds: a change inside a custom view leaves the
// key as it was.
std::string pointerText(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

}  // namespace

UINavigationBar::UINavigationBar(CGRect frame) : UIView(frame) { appearance().applyTo(*this); }

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
    // Nulls go first because the loop below and the users of the top and back items dereference
    // what they find.
    std::erase(items, nullptr);
    items_ = std::move(items);
    for (const auto& item : items_) item->setBar(weak_from_this());
    setNeedsLayout();
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
    // With the items A, B and C, the top item is C and the back item is B.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

const std::shared_ptr<UILabel>& UINavigationBar::titleLabel() {
    // Made on first use and then kept through every rebuild, so a caller's changes to other
    // properties of the label are not lost with the old views.
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<UILabel>();
        titleLabel_->setTextAlignment(NSTextAlignment::Center);
        titleLabel_->setFont(TextMeasuring::systemFontOfSize(kTitleFontSize, true));
    }
    return titleLabel_;
}

// Everything the bar's subviews are made from: when it changes they are made again.
std::string UINavigationBar::contentKey() const {
    // With the default style and the items A and B, the key runs: 0, B, the title view's pointer,
    // the back button flag, back:A, then one "side" part for each side.
    std::string key = std::to_string(barStyle_);
    auto top = topItem();
    if (!top) return key;
    key += "|" + top->title() + "|" + pointerText(top->titleView().get()) + "|" + std::to_string(top->hidesBackButton());
    if (auto back = backItem()) key += "|back:" + back->title();
    for (const auto* side : {&top->leftBarButtonItems(), &top->rightBarButtonItems()}) {
        key += "|side";
        for (const auto& item : *side) {
            if (!item) continue;
            key += "|" + pointerText(item.get()) + pointerText(item->customView().get()) + item->title() + "/" +
                   item->imageName() + "/" + std::to_string(item->isHidden()) + std::to_string(item->isEnabled()) +
                   std::to_string(item->width()) + pointerText(item->tintColor().get());
        }
    }
    return key;
}

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item) {
    item->setBar(weak_from_this());
    return makeBarButtonItemView(item, kHeight);
}

void UINavigationBar::rebuild() {
    // The lists are the record of which views were added, so the views leave the bar before the
    // lists are cleared.
    for (auto& [view, gap] : left_) view->removeFromSuperview();
    for (auto& [view, gap] : right_) view->removeFromSuperview();
    left_.clear();
    right_.clear();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    if (shownTitleView_) shownTitleView_->removeFromSuperview();
    shownTitleView_.reset();

    auto top = topItem();
    auto& label = titleLabel();
    if (label->superview().get() != this) addSubview(label);
    label->setText(top ? top->title() : "");
    auto colour = attributeIn<UIColor>(titleTextAttributes_, NSForegroundColorAttributeName);
    // A colour in the title attributes wins; without one the bar style picks white or black.
    if (!colour) colour = barStyle_ == UIBarStyleBlack ? UIColor::whiteColor() : UIColor::blackColor();
    label->setTextColor(colour);
    if (auto font = attributeIn<UIFont>(titleTextAttributes_, NSFontAttributeName)) label->setFont(font);
    label->setHidden(!top || top->titleView());
    // With an empty stack the bar is left with a hidden, empty label and no buttons.
    if (!top) return;
    if (top->titleView()) {
        shownTitleView_ = top->titleView();
        addSubview(shownTitleView_);
    }

    auto collect = [this](const std::vector<std::shared_ptr<UIBarButtonItem>>& items,
                          std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>>& side) {
        // Spaces make no view; their width is carried to the next button. Fixed spaces of 10 and 5
        // before a button give it a gap of 15, other spaces add 0, and a space after the last
        // button has no effect.
        CGFloat gap = 0;
        for (const auto& item : items) {
            if (!item || item->isHidden()) continue;
            if (isBarSpace(*item)) {
                gap += item->systemItem() == UIBarButtonSystemItemFixedSpace ? item->width() : 0;
                continue;
            }
            auto view = viewForItem(item);
            addSubview(view);
            side.emplace_back(view, gap);
            gap = 0;
        }
    };
    collect(top->leftBarButtonItems(), left_);
    collect(top->rightBarButtonItems(), right_);

    auto back = backItem();
    // The test is on views made, not on items: a left side with only hidden items or spaces still
    // gets a back button.
    if (left_.empty() && back && !top->hidesBackButton()) {
        std::string title = back->title();
        auto font = TextMeasuring::systemFontOfSize(kItemFontSize, false);
        if (title.empty() || TextMeasuring::sizeOfText(title, font).width > kLongestBackTitle) title = "Back";
        backButton_ = std::make_shared<UINavigationBackButton>();
        backButton_->setAnswersEscape();
        backButton_->setTitle(title, UIControlStateNormal);
        backButton_->titleLabel()->setFont(font);
        backButton_->setTitleColor(tintColor(), UIControlStateNormal);
        backButton_->setContentEdgeInsets(UIEdgeInsets{0, UINavigationBackButton::kChevronWidth, 0, 0});
        // The bar owns the button and the button owns this closure, so a strong pointer would keep
        // both alive for ever. The action is looked up at the tap, so a later setBackAction needs
        // no rebuild.
        std::weak_ptr<UIView> weakBar = weak_from_this();
        backButton_->addTarget(UIControlEventTouchUpInside, [weakBar](const std::shared_ptr<UIControl>&) {
            auto bar = std::static_pointer_cast<UINavigationBar>(weakBar.lock());
            if (bar && bar->backAction_) bar->backAction_();
        });
        CGSize fits = backButton_->sizeThatFits(CGSizeZero);
        backButton_->setFrame(CGRectMake(0, 0, fits.width + kItemPadding, kHeight));
        addSubview(backButton_);
        // As an entry of the left side, the back button is placed and later removed like any other
        // left view.
        left_.emplace_back(backButton_, 0);
    }
}

void UINavigationBar::place() {
    CGSize size = bounds().size;
    // A view 30 high in a 44-point bar gets y 7; one taller than the bar starts at 0 and is cut to
    // the bar's height.
    auto centreY = [&](const std::shared_ptr<UIView>& view) {
        CGSize s = view->frame().size;
        return (size.height - std::min(s.height, size.height)) / 2;
    };
    CGFloat leftEnd = kMargin;
    // With no gaps, a first view 50 wide stands at x 8 and the next at 8 + 50 + 8 = 66.
    for (auto& [view, gap] : left_) {
        CGSize s = view->frame().size;
        leftEnd += gap;
        view->setFrame(CGRectMake(leftEnd, centreY(view), s.width, std::min(s.height, size.height)));
        leftEnd += s.width + kSpacing;
    }
    CGFloat rightStart = size.width - kMargin;
    for (auto& [view, gap] : right_) {
        CGSize s = view->frame().size;
        // The right side is filled inwards, so its first item is the outermost: 50 wide on a
        // 320-point bar, it stands at 312 - 50 = 262.
        rightStart -= gap + s.width;
        view->setFrame(CGRectMake(rightStart, centreY(view), s.width, std::min(s.height, size.height)));
        rightStart -= kSpacing;
    }
    // The title is centred on the bar, and pushed aside (then cut) by the buttons.
    auto centre = [&](CGFloat width) {
        // On a 320-point bar with leftEnd 120 and rightStart 300, a title 100 wide would be
        // centred at x 110, but is pushed to 120. When the sides overlap the room is 0, and the
        // inner max keeps clamp's upper bound from falling below its lower one, which would be
        // undefined.
        CGFloat room = std::max<CGFloat>(0, rightStart - leftEnd);
        width = std::min(width, room);
        CGFloat x = (size.width - width) / 2;
        return std::pair{std::clamp(x, leftEnd, std::max(leftEnd, rightStart - width)), width};
    };
    if (shownTitleView_) {
        CGSize s = shownTitleView_->frame().size;
        auto [x, width] = centre(s.width);
        shownTitleView_->setFrame(CGRectMake(x, centreY(shownTitleView_), width, std::min(s.height, size.height)));
    }
    if (titleLabel_) {
        auto [x, width] = centre(titleLabel_->sizeThatFits(CGSizeZero).width);
        titleLabel_->setFrame(CGRectMake(x, 0, width, size.height));
    }
}

void UINavigationBar::layoutSubviews() {
    std::string key = contentKey();
    // The key starts with the style number and so is never empty; clearing shownKey_ therefore
    // forces a rebuild at the next layout.
    if (key != shownKey_ || !titleLabel_) {
        rebuild();
        shownKey_ = std::move(key);
    }
    place();
}
