/*
 * Reads a report's trips in two steps: getTripList selects the rows by period and type, and get
 * has the repository build the full aggregates from them.
 */
#include "reports/ReportDataCreator.h"

#include "reports/ReportQuery.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/TripDataTable.h"

std::vector<std::shared_ptr<TripData>> ReportDataCreator::getTripList(OptDate from, OptDate to,
                                                                      const std::string& mileageType) {
    auto period = ReportPeriod::of(from, to);
    if (!period) return {};
    TripDataTable trips;
    // The match is exact: "all" would be looked up as a type of that name.
    if (mileageType.empty() || mileageType == "All") return trips.getTrips(period->from, period->to);
    return trips.getTripsForType(period->from, period->to, mileageType);
}

std::vector<std::shared_ptr<TripDataEx>> ReportDataCreator::get(OptDate from, OptDate to,
                                                                const std::string& mileageType) {
    // The repository gathers the parts of all the trips in a few fetches.
    return std::make_shared<TripDataDBInterface>()->createTripDataExList(getTripList(from, to, mileageType));
}
