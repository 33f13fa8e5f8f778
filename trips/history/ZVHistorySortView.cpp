/*
 * Places and opens the "Sort by" card over the given frame, with the current order selected
 * beforehand, and passes a choice on to the sort delegate if it still exists.
 */
#include "trips/history/ZVHistorySortView.h"

#include "store/AppConstants.h"

std::shared_ptr<ZVHistorySortView> ZVHistorySortView::create(CGRect frame, const std::string& type) {
    const auto place = AppConstants::popupPlacement(frame);
    auto view = std::make_shared<ZVHistorySortView>(Token{}, place.frame);
    // Under the page's "Sort" at its right edge.
    const CGFloat width = CGRectGetMaxX(place.area);
    // With a right edge of 390 and a status bar of 47, the card starts at x 230 and y 107, and the
    // point given with it is (350, 97), 10 above the card's top.
    const CGFloat top = AppConstants::statusBarHeight();
    view->selectType(type);
    view->build({"Sort by", {"Date", "Purpose", "Distance"}, CGRectMake(width - 160, top + 60, kPopupWidth, 154),
                 CGPointMake(width - 40, top + 50), true, false, 0.1, 64});
    view->openWithAnimation();
    return view;
}

void ZVHistorySortView::report(const std::string& type) {
    if (auto listener = sortDelegate_.lock()) listener->didSortTypeSelected(type);
}
