#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

class UIScrollView;
class UIView;

// Hears a scroll view scroll and zoom; every member is optional.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    // After every change of the content offset.
    virtual void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    // `decelerate`: the content goes on moving (to a page, or back into range).
    virtual void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) {
        (void)scrollView;
        (void)decelerate;
    }
    virtual void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    // After an animated setContentOffset, on the clock.
    virtual void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
        (void)scrollView;
    }
    // The view that zooming scales; none: the scroll view does not zoom.
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
        (void)scrollView;
        return nullptr;
    }
    virtual void scrollViewDidZoom(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndZooming(const std::shared_ptr<UIScrollView>& scrollView,
                                         const std::shared_ptr<UIView>& view, CGFloat scale) {
        (void)scrollView;
        (void)view;
        (void)scale;
    }
};
