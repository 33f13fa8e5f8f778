/*
 * Scrolls by moving the origin of the view's bounds. Offsets set in code, by a drag or after a
 * zoom all go through setBounds, which asks for layout, calls didScroll and then tells the
 * delegate. A drag runs beginDrag, dragTo and endDrag in that order, and calls outside a running
 * drag are ignored. The resting limits are worked out afresh from content size, insets and bounds,
 * so a zoom changes the content size before it clamps the offset.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
bool usable(CGFloat value) { return std::isfinite(value); }
}  // namespace

UIScrollView::UIScrollView(CGRect frame) : UIView(frame), pan_(std::make_shared<UIPanGestureRecognizer>()) {
    setClipsToBounds(true);
    // The handler finds the scroll view through the recogniser, since the constructor has no
    // shared or weak pointer to itself to capture yet.
    pan_->addTarget([](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(recognizer->view());
        auto pan = std::static_pointer_cast<UIPanGestureRecognizer>(recognizer);
        if (!scrollView) return;
        switch (recognizer->state()) {
            case UIGestureRecognizerStateBegan: scrollView->beginDrag(); break;
            case UIGestureRecognizerStateChanged: scrollView->dragTo(pan->translationInView(nullptr)); break;
            case UIGestureRecognizerStateEnded:
            case UIGestureRecognizerStateCancelled: scrollView->endDrag(); break;
            default: break;
        }
    });
}

// Safe to repeat: once the recogniser belongs to this view, nothing more happens. It is const
// because the panGestureRecognizer getter calls it too.
void UIScrollView::attachParts() const {
    // The recogniser made in the constructor joins once the view is shared.
    if (UIResponder::weak_from_this().expired() || pan_->view().get() == this) return;
    const_cast<UIScrollView*>(this)->addGestureRecognizer(pan_);
}

const std::shared_ptr<UIPanGestureRecognizer>& UIScrollView::panGestureRecognizer() const {
    attachParts();
    return pan_;
}

void UIScrollView::didMoveToSuperview() { attachParts(); }

void UIScrollView::layoutSubviews() { attachParts(); }

void UIScrollView::setContentSize(CGSize size) {
    // One NaN or infinite side rejects the whole size; a negative side becomes 0.
    if (!usable(size.width) || !usable(size.height)) return;
    contentSize_ = CGSizeMake(std::max<CGFloat>(0, size.width), std::max<CGFloat>(0, size.height));
}

void UIScrollView::setBounds(CGRect bounds) {
    CGPoint old = this->bounds().origin;
    UIView::setBounds(bounds);
    // A change of size alone is not a scroll, so neither didScroll nor the delegate is called.
    if (old == bounds.origin) return;
    setNeedsLayout();
    didScroll();
    // self() throws while no shared_ptr owns the view, so the delegate is left out until one does.
    if (UIResponder::weak_from_this().expired()) return;
    if (auto d = delegate()) d->scrollViewDidScroll(self());
}

void UIScrollView::setContentOffset(CGPoint offset) {
    if (!usable(offset.x) || !usable(offset.y)) return;
    CGRect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // The completion holds the view weakly: a pending animation does not keep it alive, and the
    // delegate hears nothing if it is gone.
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(
        kAnimationDuration, [this, offset] { setContentOffset(offset); },
        [weak](bool) {
            auto scrollView = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!scrollView) return;
            if (auto d = scrollView->delegate()) d->scrollViewDidEndScrollingAnimation(scrollView);
        });
}

void UIScrollView::setContentInset(UIEdgeInsets insets) { contentInset_ = insets; }

CGPoint UIScrollView::minimumContentOffset() const { return CGPointMake(-contentInset_.left, -contentInset_.top); }

// Content 1000 high with a bottom inset of 20 in bounds 600 high gives 420. Content 300 high
// without insets would give -300, so it is raised to the minimum, 0. That also keeps low <= high,
// which std::clamp requires.
CGPoint UIScrollView::maximumContentOffset() const {
    CGPoint low = minimumContentOffset();
    CGSize size = bounds().size;
    return CGPointMake(std::max(low.x, contentSize_.width + contentInset_.right - size.width),
                       std::max(low.y, contentSize_.height + contentInset_.bottom - size.height));
}

CGPoint UIScrollView::clamped(CGPoint offset) const {
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    return CGPointMake(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    rect = CGRectStandardize(rect);
    CGPoint offset = contentOffset();
    CGSize size = bounds().size;
    // The far edge is handled first and the near edge last, so the near edge wins when the rect is
    // longer than the span. With at 0 and span 100, a rect at 150 of length 30 moves at to 80; one
    // of length 200 moves it to 250, then back to 150.
    auto bring = [](CGFloat& at, CGFloat span, CGFloat start, CGFloat length) {
        if (start + length > at + span) at = start + length - span;
        if (start < at) at = start;
    };
    bring(offset.x, size.width, rect.origin.x, rect.size.width);
    bring(offset.y, size.height, rect.origin.y, rect.size.height);
    offset = clamped(offset);
    if (offset != contentOffset()) setContentOffset(offset, animated);
}

bool UIScrollView::beginDrag() {
    if (!scrollEnabled_) return false;
    dragging_ = true;
    dragStart_ = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(self());
    return true;
}

// The translation counts from the start of the drag, so each step is taken from dragStart_ and not
// from the current offset. Starting at 100, a finger 40 down gives 60, however many steps it took.
void UIScrollView::dragTo(CGPoint translation) {
    if (!dragging_) return;
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    CGSize size = bounds().size;
    // An axis where the content fits the bounds does not move unless told to.
    bool horizontal =
        alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > size.width;
    bool vertical =
        alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > size.height;
    CGPoint offset = dragStart_;
    if (horizontal) offset.x -= translation.x;
    if (vertical) offset.y -= translation.y;
    if (!bounces_) offset = CGPointMake(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
    setContentOffset(offset);
}

void UIScrollView::endDrag() {
    if (!dragging_) return;
    // Cleared before the delegate is called, so isDragging() is already false in
    // scrollViewDidEndDragging.
    dragging_ = false;
    CGPoint target = contentOffset();
    CGSize size = bounds().size;
    // Rounds to the nearest page: in bounds 320 wide, offset 500 is 1.56 pages and goes to 640.
    // Clamping comes after, so a last page that is not full rests at the content's edge.
    if (pagingEnabled_) {
        if (size.width > 0) target.x = std::round(target.x / size.width) * size.width;
        if (size.height > 0) target.y = std::round(target.y / size.height) * size.height;
    }
    target = clamped(target);
    bool decelerate = target != contentOffset();
    auto me = self();
    if (auto d = delegate()) d->scrollViewDidEndDragging(me, decelerate);
    if (!decelerate) return;
    // The rest of the movement is a single jump, so scrollViewDidScroll arrives between the end of
    // dragging and the end of decelerating.
    setContentOffset(target);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(me);
}

void UIScrollView::setMinimumZoomScale(CGFloat scale) {
    if (usable(scale) && scale > 0) minimumZoomScale_ = scale;
}

void UIScrollView::setMaximumZoomScale(CGFloat scale) {
    if (usable(scale) && scale > 0) maximumZoomScale_ = scale;
}

void UIScrollView::setZoomScale(CGFloat scale) { setZoomScale(scale, false); }

void UIScrollView::setZoomScale(CGFloat scale, bool animated) {
    if (!usable(scale) || scale <= 0) return;
    auto d = delegate();
    if (!d) return;
    auto me = self();
    auto view = d->viewForZoomingInScrollView(me);
    if (!view) return;
    // The inner min keeps the range valid for std::clamp: with a minimum of 3 and a maximum of 2,
    // the scale becomes 2.
    scale = std::clamp(scale, std::min(minimumZoomScale_, maximumZoomScale_), maximumZoomScale_);
    // The transform takes the absolute scale, while centre and content size already include the
    // old one and need only the ratio. From 2 to 3 the ratio is 1.5, so a centre at 100 moves to
    // 150 and a width of 400 becomes 600.
    CGFloat ratio = scale / zoomScale_;
    auto apply = [&] {
        view->setTransform(CGAffineTransformMakeScale(scale, scale));
        CGPoint c = view->center();
        view->setCenter(CGPointMake(c.x * ratio, c.y * ratio));
        setContentSize(CGSizeMake(contentSize_.width * ratio, contentSize_.height * ratio));
    };
    // The block refers to this call's local variables, so it has to run before the method returns.
    if (animated)
        UIView::animateWithDuration(kAnimationDuration, apply);
    else
        apply();
    zoomScale_ = scale;
    // The new content size has moved the limits, so the old offset may lie outside them.
    setContentOffset(clamped(contentOffset()));
    d->scrollViewDidZoom(me);
    d->scrollViewDidEndZooming(me, view, scale);
}

void UIScrollView::zoomToRect(CGRect rect, bool animated) {
    rect = CGRectStandardize(rect);
    CGSize size = bounds().size;
    if (rect.size.width <= 0 || rect.size.height <= 0 || size.width <= 0 || size.height <= 0) return;
    // The smaller ratio lets the whole rect fit: 100 x 100 in bounds of 300 x 600 gives 3, not 6.
    CGFloat scale = std::min(size.width / rect.size.width, size.height / rect.size.height);
    // Zooming comes first because the conversion below must use the view's new transform and
    // centre.
    setZoomScale(scale, animated);
    auto d = delegate();
    auto view = d ? d->viewForZoomingInScrollView(self()) : nullptr;
    if (!view) return;
    // The bounds' coordinates are the content's.
    CGPoint middle = view->convertPoint(CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)), shared_from_this());
    // Half the bounds is subtracted to centre the rect; near the content's edges the clamp takes
    // precedence.
    CGPoint target = clamped(CGPointMake(middle.x - size.width / 2, middle.y - size.height / 2));
    setContentOffset(target, animated);
}
