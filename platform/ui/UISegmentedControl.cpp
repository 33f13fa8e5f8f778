/*
 * Keeps one label per title, with labels_ parallel to items_, so an index names the same segment
 * in both. The setters for selection, tints and title attributes store their value and end in
 * restyle, which works out the labels' backgrounds, colours and fonts again and asks for layout. A
 * finished touch is mapped to a segment by segmentAtPoint, stored through setSelectedSegmentIndex
 * and only then announced, so a listener already reads the new index.
 */
#include "platform/ui/UISegmentedControl.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UITouch.h"

UISegmentedControl::UISegmentedControl(std::vector<std::string> items) : items_(std::move(items)) {
    for (const auto& item : items_) {
        auto label = std::make_shared<UILabel>();
        label->setText(item);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setUserInteractionEnabled(false);  // the control takes the touch
        labels_.push_back(label);
        addSubview(label);
    }
    layer()->setCornerRadius(6);
    layer()->setBorderWidth(1);
    setClipsToBounds(true);
    // The proxy's settings go in before the restyle below, which colours the labels with them.
    appearance().applyTo(*this);
    restyle();
}

NSAttributes UISegmentedControl::titleTextAttributesForState(UIControlState state) const {
    return titleTextAttributes_.forState(state);
}

void UISegmentedControl::setTitleTextAttributes(NSAttributes attributes, UIControlState state) {
    titleTextAttributes_.set(std::move(attributes), state);
    restyle();
}

std::string UISegmentedControl::titleForSegmentAtIndex(long segment) const {
    return segment >= 0 && segment < numberOfSegments() ? items_[static_cast<std::size_t>(segment)] : "";
}

void UISegmentedControl::setSelectedSegmentIndex(long index) {
    // selected_ thus holds either kNoSegment or a valid index.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    restyle();
}

void UISegmentedControl::setSelectedSegmentTintColor(std::shared_ptr<UIColor> color) {
    selectedTint_ = std::move(color);
    restyle();
}

void UISegmentedControl::setTintColor(std::shared_ptr<UIColor> color) {
    UIControl::setTintColor(std::move(color));
    restyle();
}

long UISegmentedControl::segmentAtPoint(CGPoint point) const {
    const CGFloat width = bounds().size.width;
    if (items_.empty() || width <= 0 || !pointInside(point)) return kNoSegment;
    // With three segments in a width of 300, x = 250 gives 250 / 100, cut to 2. The min below
    // catches a rounding at the right edge that would give 3.
    long segment = static_cast<long>(point.x / (width / numberOfSegments()));
    return std::min(segment, numberOfSegments() - 1);
}

void UISegmentedControl::layoutSubviews() {
    if (items_.empty()) return;
    const CGSize size = bounds().size;
    const CGFloat width = size.width / numberOfSegments();
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame(CGRectMake(width * static_cast<CGFloat>(i), 0, width, size.height));
}

void UISegmentedControl::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    const long segment = touch ? segmentAtPoint(touch->locationInView(shared_from_this())) : kNoSegment;
    // Lifting the finger outside, or on the segment already selected, sends no event.
    if (segment == kNoSegment || segment == selected_) return;
    setSelectedSegmentIndex(segment);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISegmentedControl::restyle() {
    auto tint = tintColor();
    layer()->setBorderColor(tint);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool selected = static_cast<long>(i) == selected_;
        labels_[i]->setBackgroundColor(selected ? (selectedTint_ ? selectedTint_ : tint) : UIColor::clearColor());
        const auto attributes = titleTextAttributesForState(selected ? UIControlStateSelected : UIControlStateNormal);
        auto colour = attributeIn<UIColor>(attributes, NSForegroundColorAttributeName);
        // A colour set for the state wins; without one the selected title is white and the others
        // take the tint.
        labels_[i]->setTextColor(colour ? colour : selected ? UIColor::whiteColor() : tint);
        if (auto font = attributeIn<UIFont>(attributes, NSFontAttributeName)) labels_[i]->setFont(font);
    }
    setNeedsLayout();
}
