#pragma once
#include "platform/ui/UIControl.h"

// The pull-to-refresh control at the top of a scroll view (added as its
// subview). A pull far enough past the top (UITouchDriver::pullToRefresh)
// starts refreshing and sends UIControlEventValueChanged; its owner ends it.
class UIRefreshControl : public UIControl {
public:
    static constexpr CGFloat kHeight = 60;

    explicit UIRefreshControl(CGRect frame = CGRectZero);

    bool isRefreshing() const { return refreshing_; }
    // In code: nothing is sent.
    void beginRefreshing() { refreshing_ = true; }
    void endRefreshing() { refreshing_ = false; }

private:
    bool refreshing_ = false;
};
