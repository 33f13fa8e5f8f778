/*
 * Keeps a recogniser's state, current touch and actions, and asks its delegate whether a touch may
 * be taken. The object must be owned by a shared_ptr, since accepts and fire call
 * shared_from_this.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include "platform/ui/UIView.h"

UIGestureRecognizer::UIGestureRecognizer(Action action) { addTarget(std::move(action)); }

void UIGestureRecognizer::addTarget(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
    if (other && other.get() != this) mustFail_.push_back(other);
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const {
    return touch_ ? touch_->locationInView(view) : CGPointZero;
}

bool UIGestureRecognizer::accepts(const std::shared_ptr<UITouch>& touch) {
    auto delegate = delegate_.lock();
    if (!delegate) return true;
    auto self = shared_from_this();
    // The touch is asked about first; a refusal there skips the second question.
    return delegate->shouldReceiveTouch(self, touch) && delegate->gestureRecognizerShouldBegin(self);
}

void UIGestureRecognizer::fire(UIGestureRecognizerState state, const std::shared_ptr<UITouch>& touch) {
    state_ = state;
    touch_ = touch;
    auto self = shared_from_this();
    // Runs over a copy, so an action may add another target without upsetting the loop; the new
    // one runs from the next fire.
    auto actions = actions_;
    for (const auto& action : actions) action(self);
}

void UIGestureRecognizer::reset() {
    state_ = UIGestureRecognizerStatePossible;
    touch_.reset();
}
