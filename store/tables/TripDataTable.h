#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/TableSupport.h"
#include "store/TripData.h"
#include "store/TripPeriod.h"

using TripDataList = std::vector<std::shared_ptr<TripData>>;

// What totals need of a trip, read without the rest of its row.
struct TripDistance {
    OptDate startDate;
    std::string mileageRate;
    double meters = 0;
};

// The trip rows. One fetch request lives as long as the table object: every
// lookup leaves its predicate on it, and getAll, getLatest and getTripCount run
// with whatever the last lookup left (all trips on a new table object).
class TripDataTable : public SharedRequestTable {
public:
    TripDataTable();

    // Gives the trip a new "tdr-" identifier and stores every field; nothing when
    // no row can be made.
    std::shared_ptr<TripData> insert(const std::shared_ptr<TripData>& trip);
    // Writes every field but the identifier into the trip's row; a fresh copy
    // read back, or nothing when no row has the trip's identifier.
    std::shared_ptr<TripData> update(const std::shared_ptr<TripData>& trip);
    // Writes only what a live distance step changes (end date, metres, end
    // odometer, destination place); false when no row has the trip's identifier.
    bool updateDistance(const std::shared_ptr<TripData>& trip);
    // The same fields written into a row the caller holds (see LiveStepRows).
    static void writeDistance(NSManagedObject& row, const TripData& trip);
    std::shared_ptr<TripData> get(const std::string& tripId);
    // True when at least one row was deleted.
    bool remove(const std::string& tripId);

    // The latest start under the current predicate; leaves "start_date"
    // descending as the request's sort.
    std::shared_ptr<TripData> getLatest();
    std::size_t getTripCount();
    TripDataList getAll();
    // Starts between the two instants, both included.
    TripDataList getTrips(NSDate from, NSDate to);
    TripDataList getTripsForType(NSDate from, NSDate to, const std::string& mileageType);

    // The local day, month or year holding the date, from its first midnight up
    // to, not including, the next period's; newest first.
    TripDataList getAllByDay(NSDate date);
    TripDataList getAllByMonth(NSDate date);
    TripDataList getAllByYear(NSDate date);
    // The start, mileage type and metres of the trips of the local year
    // holding the date (the trips of getAllByYear), in store order.
    std::vector<TripDistance> getDistancesByYear(NSDate date);
    // From the first date's day through the second date's day.
    TripDataList getAllFromDate(NSDate from, NSDate to);

    // Copies of the given rows, newest first.
    TripDataList createTripData(const ManagedObjects& records);

private:
    ManagedObjects fetchStarts(NSDate start, NSDate end);
    // The trips of the period, with the build counted and logged under `method`.
    TripDataList countedBuild(const char* method, const TripPeriod& period);
    std::shared_ptr<NSManagedObject> firstWithId(const std::string& tripId);
};
