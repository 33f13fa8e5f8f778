/*
 * Sets a pull-to-refresh control's colours and clipping at construction and, on a separate call,
 * lays an activity indicator over it.
 */
#include "shell/loaders/ZVRefreshControl.h"

#include "platform/ui/UIImageView.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "shell/loaders/LoaderArtwork.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kSpinnerSide = 30;
constexpr long kIndicatorType = 9;
constexpr CGFloat kIndicatorSize = 46;
}  // namespace

std::shared_ptr<ZVRefreshControl> ZVRefreshControl::create(CGRect frame) {
    return std::make_shared<ZVRefreshControl>(frame);
}

ZVRefreshControl::ZVRefreshControl(CGRect frame) : UIRefreshControl(frame) {
    setTintColor(AppConstants::app_theme_color());
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    // The image is centred across the width at the top edge: a width of 390 puts it at x 180.
    imageView_ = std::make_shared<UIImageView>(
        CGRectMake((frame.size.width - kSpinnerSide) / 2, 0, kSpinnerSide, kSpinnerSide));
    imageView_->setImage(loaderImageNamed("g_spinner"));
    imageView_->setBackgroundColor(UIColor::colorWithWhite(2.0 / 3.0, 1));
}

void ZVRefreshControl::dgactvityView() {
    auto activity = std::make_shared<ActivityIndicatorWidget>(kIndicatorType, AppConstants::app_loader_color(),
                                                              kIndicatorSize);
    activity->setFrame(CGRectMake((frame().size.width - kSpinnerSide) / 2, 0, kSpinnerSide, kSpinnerSide));
    // The subview list owns the indicator and activity_ merely watches it, so activityView gives
    // null once the indicator is gone. Each call adds a further indicator, and activity_ follows
    // the newest.
    addSubview(activity);
    activity_ = activity;
}
