/*
 * Works out a width or height from a constant and, if asked, an attribute of another view, and
 * writes it into the first item's frame. Construction only records the terms; apply() reads the
 * frames as they stand when it runs, so a constraint that depends on another's result must be
 * applied after it. An item that is gone ends apply() with no change.
 */
#include "platform/ui/NSLayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/UIView.h"

namespace {

// Leading and trailing read as left and right, whatever the text direction. NotAnAttribute has no
// value and gives nullopt.
std::optional<CGFloat> valueOf(const UIView& view, NSLayoutAttribute attribute) {
    const CGRect frame = view.frame();
    switch (attribute) {
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeLeading: return CGRectGetMinX(frame);
        case NSLayoutAttributeRight:
        case NSLayoutAttributeTrailing: return CGRectGetMaxX(frame);
        case NSLayoutAttributeTop: return CGRectGetMinY(frame);
        case NSLayoutAttributeBottom: return CGRectGetMaxY(frame);
        case NSLayoutAttributeWidth: return frame.size.width;
        case NSLayoutAttributeHeight: return frame.size.height;
        case NSLayoutAttributeCenterX: return CGRectGetMidX(frame);
        case NSLayoutAttributeCenterY: return CGRectGetMidY(frame);
        case NSLayoutAttributeNotAnAttribute: break;
    }
    return std::nullopt;
}

}  // namespace

NSLayoutConstraint::NSLayoutConstraint(const std::shared_ptr<UIView>& firstItem, NSLayoutAttribute firstAttribute,
                                       NSLayoutRelation relation, const std::shared_ptr<UIView>& secondItem,
                                       NSLayoutAttribute secondAttribute, CGFloat multiplier, CGFloat constant)
    : firstItem_(firstItem),
      firstAttribute_(firstAttribute),
      relation_(relation),
      secondItem_(secondItem),
      secondAttribute_(secondAttribute),
      multiplier_(multiplier),
      constant_(constant) {}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& firstItem, NSLayoutAttribute firstAttribute, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& secondItem, NSLayoutAttribute secondAttribute, CGFloat multiplier,
    CGFloat constant) {
    return std::make_shared<NSLayoutConstraint>(firstItem, firstAttribute, relation, secondItem, secondAttribute,
                                                multiplier, constant);
}

void NSLayoutConstraint::apply() const {
    if (firstAttribute_ != NSLayoutAttributeWidth && firstAttribute_ != NSLayoutAttributeHeight) return;
    auto first = firstItem_.lock();
    if (!first) return;
    CGFloat target = constant_;
    // Without a second attribute the constant alone is the target, and the multiplier and second
    // item are not looked at. With one, a multiplier of 0.5, a second width of 300 and a constant
    // of -20 give 130.
    if (secondAttribute_ != NSLayoutAttributeNotAnAttribute) {
        auto second = secondItem_.lock();
        if (!second) return;
        auto value = valueOf(*second, secondAttribute_);
        if (!value) return;
        target += multiplier_ * *value;
    }
    // A size cannot be negative or undefined.
    if (!std::isfinite(target)) return;
    // The finite check has to come first: std::max(0, NaN) gives 0, which would collapse the view
    // instead of leaving it as it is.
    target = std::max<CGFloat>(0, target);

    CGRect frame = first->frame();
    // Refers into the local copy, so the switch changes one side and leaves the origin and the
    // other side alone.
    CGFloat& size = firstAttribute_ == NSLayoutAttributeWidth ? frame.size.width : frame.size.height;
    switch (relation_) {
        case NSLayoutRelationEqual: size = target; break;
        // An inequality acts only when its bound is broken: with a target of 100, a size of 120
        // becomes 100 and 80 stays.
        case NSLayoutRelationLessThanOrEqual: size = std::min(size, target); break;
        case NSLayoutRelationGreaterThanOrEqual: size = std::max(size, target); break;
    }
    // Skips setFrame when the size already fits, so repeated layout passes do not set the same
    // frame again.
    if (frame.size.width != first->frame().size.width || frame.size.height != first->frame().size.height)
        first->setFrame(frame);
}
