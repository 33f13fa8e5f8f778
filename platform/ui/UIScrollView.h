#pragma once
#include <memory>

#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

class UITouchDriver;

// A view whose content is larger than itself: the content offset is the
// origin of its bounds, so subviews placed in content coordinates move as it
// scrolls. Clips to its bounds. Setting the offset in code is not limited to
// the content (as on the platform); a drag is (UITouchDriver::dragScrollView,
// or a pan on it).
class UIScrollView : public UIView {
public:
    static constexpr double kAnimationDuration = 0.3;

    explicit UIScrollView(CGRect frame = CGRectZero);

    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Animated: the offset is set at once (recorded as a view animation) and the
    // delegate hears scrollViewDidEndScrollingAnimation after kAnimationDuration.
    void setContentOffset(CGPoint offset, bool animated);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets insets);
    UIEdgeInsets adjustedContentInset() const { return contentInset_; }
    // The offsets a drag can rest at: from minus the top-left insets to where
    // the content's far edges plus insets meet the bounds' far edges.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    // Scrolls the least that brings `rect` (content coordinates) into view.
    void scrollRectToVisible(CGRect rect, bool animated);

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // A drag ends on a whole multiple of the bounds' size.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    // Whether a drag may pull the content past its edges (it springs back).
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Whether a drag moves the content along an axis where it fits the bounds.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    bool isDragging() const { return dragging_; }

    // Zooming scales the delegate's viewForZoomingInScrollView about the
    // content's origin; the content size scales with it. 1...1 by default.
    CGFloat zoomScale() const { return zoomScale_; }
    void setZoomScale(CGFloat scale);
    // Clamped to the minimum and maximum; nothing happens without a zooming view.
    void setZoomScale(CGFloat scale, bool animated);
    CGFloat minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(CGFloat scale);
    CGFloat maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(CGFloat scale);
    // Zooms so that `rect` (in the zooming view's own coordinates) fills the
    // bounds as far as the scale limits allow, centred on it.
    void zoomToRect(CGRect rect, bool animated);

    // The drag recogniser; its translation is the drag's while one runs.
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const;

    // An origin change scrolls: the delegate hears it and the content is laid out.
    void setBounds(CGRect bounds) override;
    void didMoveToSuperview() override;
    void layoutSubviews() override;

protected:
    // Called after every change of the content offset, before the delegate hears
    // of it (tables lay out the rows that came into view).
    virtual void didScroll() {}

private:
    friend class UITouchDriver;
    // A drag by the user: begins, moves the content by `translation` from where
    // it began (limited to the content unless it bounces), ends. Returns false
    // when scrolling is off.
    bool beginDrag();
    void dragTo(CGPoint translation);
    void endDrag();
    CGPoint clamped(CGPoint offset) const;
    std::shared_ptr<UIScrollView> self() { return std::static_pointer_cast<UIScrollView>(shared_from_this()); }
    void attachParts() const;

    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    CGPoint dragStart_;
    bool dragging_ = false;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVerticalScrollIndicator_ = true;
    bool showsHorizontalScrollIndicator_ = true;
    CGFloat zoomScale_ = 1;
    CGFloat minimumZoomScale_ = 1;
    CGFloat maximumZoomScale_ = 1;
};
