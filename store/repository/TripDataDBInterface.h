#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/CatalogRecords.h"
#include "store/LocationRecords.h"
#include "store/MainViewData.h"
#include "store/PlaceData.h"
#include "store/TripData.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataExProcessor.h"

class LiveStepRows;

// The one place where whole trips are read from and written to the store. It
// spreads a trip aggregate over the trip, place, expense, merchant-link,
// vehicle-link, auto-tracking and live-trip tables and gathers it back. Every
// call makes the table objects it needs, so no result depends on an earlier one
// (the live step keeps the rows it writes, which the store keeps current).
//
// Hold it in a shared_ptr (std::make_shared): its period lists go through its
// processor, which refers back to it weakly.
class TripDataDBInterface : public std::enable_shared_from_this<TripDataDBInterface> {
public:
    TripDataDBInterface();

    // Reading. Lists come without route; unknown identifiers give nothing.

    // Without route.
    std::shared_ptr<TripDataEx> get(const std::string& tripId);
    // Every trip, in store order.
    TripDataExList getAll();
    // The trip with the latest start, with its route.
    std::shared_ptr<TripDataEx> getLastTrip();
    std::size_t getTripCount();
    // The trips that start in the date's local day, month or year, newest first.
    TripDataExList getAllTripDataExByDay(NSDate date);
    TripDataExList getAllTripDataExByMonth(NSDate date);
    TripDataExList getAllTripDataExByYear(NSDate date);
    // From the first date's day through the second date's day, newest first.
    TripDataExList getTripDataExFrom(NSDate from, NSDate to);
    // The processor's period list for "Day", "Month" or "Year"; nothing for any other word.
    TripDataExList getTripsByDate(NSDate date, const std::string& filter);
    // The same trips in the same order, each with its trip row only (no
    // places, vehicle, merchants or expenses): for long lists that read the
    // parts of the entries they show.
    TripDataExList getTripRowsByDate(NSDate date, const std::string& filter);
    // The points at (0, 0) left out; nothing when the trip has no points.
    std::shared_ptr<TripRouteData> getTripRouteData(const std::string& tripId);
    // A stored route point as a location of a route; nothing when it has no position.
    static std::shared_ptr<ZVLocation> locationOfPoint(const TripRouteData& point);
    // Newest first.
    ExpenseList getExpenseList(const std::string& tripId);
    // With its coordinate filled in.
    std::shared_ptr<PlaceData> getPlaceData(const std::string& placeId);
    std::shared_ptr<VehicleData> getVehicleData(const std::string& tripId);
    // In link order; a link whose merchant is gone from the catalogue is left out.
    MerchantList getMerchantListForTrip(const std::string& tripId);
    // The trip's live-trip row of that type ("first" or "second").
    std::shared_ptr<MainViewData> get_andType(const std::string& tripId, const std::string& type);
    // A whole aggregate, with route.
    std::shared_ptr<TripDataEx> createTripDataEx(const std::shared_ptr<TripData>& trip);
    // One aggregate per trip, in the list's order, without route.
    TripDataExList createTripDataExList(const std::vector<std::shared_ptr<TripData>>& trips);

    // Writing. An aggregate without a trip does nothing. Each step saves the
    // store on its own; the pending expense and merchant changes are applied
    // and emptied.

    // Stores a new trip with its places, expenses, merchant and vehicle links,
    // auto-tracking row and two live-trip rows, and gives the trip and new
    // places and expenses their identifiers. When the signed-in user's profile
    // has been read, the trip's mileage type is counted in it. Answers whether
    // the trip was stored: a trip the store refuses leaves nothing behind.
    bool save(const std::shared_ptr<TripDataEx>& tripDataEx);
    // Writes a stored trip back with its places, pending changes and vehicle
    // link, and moves its live-trip rows on. No route points, no profile.
    void update(const std::shared_ptr<TripDataEx>& tripDataEx);
    // The write of one live distance step of a recorded trip: only what the
    // step changes (end date, metres, end odometer, destination place, the
    // vehicle's odometer, the live-trip rows), in one transaction. A caller
    // that has just made the trip's summary hands it over, so it is not made twice.
    void updateLiveStep(const std::shared_ptr<TripDataEx>& tripDataEx,
                        const std::shared_ptr<const MainViewData>& summary = nullptr);
    // Deletes the trip and every row that belongs to it (expenses with their
    // receipt photos, route points, places, links, auto-tracking and live-trip
    // rows); merchants, vehicles and categories stay.
    void remove(const std::shared_ptr<TripDataEx>& tripDataEx);
    void updateVehicleData(const std::shared_ptr<VehicleData>& vehicle);
    // Marks every trip "Completed".
    void fixStatusTypeForAllTrips();

    // The steps of save, update and remove.
    void updateOriginDestinationForTrip(const std::shared_ptr<TripDataEx>& tripDataEx);
    void updateExpenseListForTrip(const std::shared_ptr<TripDataEx>& tripDataEx);
    void updateMerchantListForTrip(const std::shared_ptr<TripDataEx>& tripDataEx);
    void updateVehicleRelation(const std::shared_ptr<TripDataEx>& tripDataEx);
    void insertMainViewData(const std::shared_ptr<TripDataEx>& tripDataEx);
    void updateMainViewData(const std::shared_ptr<TripDataEx>& tripDataEx);
    void removeExpenseList(const std::shared_ptr<TripDataEx>& tripDataEx);
    void removeTripRouteData(const std::shared_ptr<TripDataEx>& tripDataEx);
    void removeOriginDestination(const std::shared_ptr<TripDataEx>& tripDataEx);
    void removeMerchantList(const std::shared_ptr<TripDataEx>& tripDataEx);
    void removeVehicleRelation(const std::shared_ptr<TripDataEx>& tripDataEx);
    // The trip's auto-tracking row and its two live-trip rows.
    void removeTrackingRows(const std::shared_ptr<TripDataEx>& tripDataEx);

private:
    // Steps 2 to 5 and 7 of a build: everything but the route.
    std::shared_ptr<TripDataEx> buildWithoutRoute(const std::shared_ptr<TripData>& trip);
    // The same for many trips, in a fixed number of fetches; in the list's order.
    TripDataExList buildAllWithoutRoute(const std::vector<std::shared_ptr<TripData>>& trips);
    void countMileageTypeInProfile(const std::shared_ptr<TripData>& trip);
    // The live step's writes of the destination place and the live-trip rows.
    void storeLiveDestination(const std::shared_ptr<TripDataEx>& tripDataEx);
    void moveLiveRowsOn(const std::shared_ptr<TripDataEx>& tripDataEx,
                        const std::shared_ptr<const MainViewData>& summary = nullptr);

    std::shared_ptr<TripDataExProcessor> tDataProcessor_;
    std::shared_ptr<LiveStepRows> liveRows_;
};
