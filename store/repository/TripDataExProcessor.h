#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/TripDataEx.h"

class TripDataDBInterface;

using TripDataExList = std::vector<std::shared_ptr<TripDataEx>>;

// Cuts the trips of one day, month or year out of the store through the
// repository that owns it, and sorts lists of trips for the history. Every
// operation returns a new list and leaves its input as it was.
class TripDataExProcessor {
public:
    // The owning repository, held weakly; a processor without one (the
    // history's own, used only for sorting) cuts nothing.
    void setTripDataDBInterface(std::weak_ptr<TripDataDBInterface> repository);

    // The trips that start in the period holding `date`, newest start first.
    TripDataExList tripByDay(NSDate date);
    TripDataExList tripByMonth(NSDate date);
    TripDataExList tripByYear(NSDate date);

    // Newest start first.
    TripDataExList sortHistoryByDateFromArray(const TripDataExList& trips) const;
    // Mileage type ascending ("Business", "Charity", "Medical", "Personal"),
    // then newest start first.
    TripDataExList sortHistoryByTypeFromArray(const TripDataExList& trips) const;
    // Longest first.
    TripDataExList sortHistoryByDistanceFromArray(const TripDataExList& trips) const;
    // Purpose text ascending.
    TripDataExList sortHistoryByTripNameFromArray(const TripDataExList& trips) const;
    // Status ascending.
    TripDataExList sortHistoryByTripStatusFromArray(const TripDataExList& trips) const;
    // Largest expense total first.
    TripDataExList sortHistoryByAmountFromArray(const TripDataExList& trips) const;

private:
    std::weak_ptr<TripDataDBInterface> tripDBInterface_;
};
