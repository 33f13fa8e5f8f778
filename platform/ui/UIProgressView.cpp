/*
 * Draws progress by resizing a fill view inside a clipped track, which is the bar's own
 * background. Setting the progress and laying out both end in placeFill.
 */
#include "platform/ui/UIProgressView.h"

#include <algorithm>

#include "platform/ui/UIColor.h"

UIProgressView::UIProgressView(CGRect frame) : UIView(frame), fill_(std::make_shared<UIView>(CGRectZero)) {
    setClipsToBounds(true);
    setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
    fill_->setBackgroundColor(UIColor::colorWithRed(0, 0.48, 1, 1));
}

void UIProgressView::setProgress(float progress, bool animated) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    // The fill joins here or in layoutSubviews because no shared_ptr owns the bar during its
    // constructor.
    if (!fill_->superview()) addSubview(fill_);
    if (animated)
        UIView::animateWithDuration(0.25, [this] { placeFill(); });
    else
        placeFill();
}

void UIProgressView::setTrackTintColor(std::shared_ptr<UIColor> color) { setBackgroundColor(std::move(color)); }

void UIProgressView::setProgressTintColor(std::shared_ptr<UIColor> color) { fill_->setBackgroundColor(std::move(color)); }

void UIProgressView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!fill_->superview()) addSubview(fill_);
    placeFill();
}

// The width follows the current bounds: a bar 200 wide at 0.25 gets a fill 50 wide.
void UIProgressView::placeFill() {
    const CGRect area = bounds();
    fill_->setFrame(CGRectMake(0, 0, area.size.width * progress_, area.size.height));
}
