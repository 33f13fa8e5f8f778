#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIGeometry.h"
#include "store/TripDataEx.h"

class HistoryVehicleListView;
class MileageRateView;
class ZVDateSelectionView;

// Makes the popups that open beside a history row (the row's rectangle given
// in the coordinates of the history view's superview; the caller adds them
// to the key window) and says when the list returns to the current period.
class HistoryController {
public:
    std::shared_ptr<MileageRateView> getMileageRateView(CGRect rect, CGFloat tableWidth,
                                                        const std::shared_ptr<TripDataEx>& trip) const;
    std::shared_ptr<ZVDateSelectionView> getDatePickerView(CGRect rect, CGFloat tableWidth,
                                                           const std::shared_ptr<TripDataEx>& trip) const;
    std::shared_ptr<HistoryVehicleListView> getVehicleListView(CGRect rect, CGFloat tableWidth,
                                                               const std::shared_ptr<TripDataEx>& trip) const;
    // False while `date` lies in the current day, month or year of `filterType`;
    // true otherwise and for any other filter.
    static bool canChangeSelectedDate(NSDate date, const std::string& filterType);
};
