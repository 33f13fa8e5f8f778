#pragma once
#include <memory>

#include "platform/ui/UIRefreshControl.h"

class ActivityIndicatorWidget;
class UIImageView;

// The history list's pull-to-refresh control, in the theme colour.
class ZVRefreshControl : public UIRefreshControl {
public:
    static std::shared_ptr<ZVRefreshControl> create(CGRect frame);
    explicit ZVRefreshControl(CGRect frame);

    // Adds the widget package's activity indicator over the control.
    void dgactvityView();
    void containingScrollViewDidEndDragging() {}
    void containingScrollViewDidScroll() {}

    // The spinner image, made but never added to the control.
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    std::shared_ptr<ActivityIndicatorWidget> activityView() const { return activity_.lock(); }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::weak_ptr<ActivityIndicatorWidget> activity_;
};
