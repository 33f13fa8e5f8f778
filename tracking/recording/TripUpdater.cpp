/*
 * Holds the route of the recorded trip in memory and back-fills addresses of stored trips. Points
 * gather in locationBuffer_ through updateTripRoute and reach the route table when writeToDB is
 * called; until then they exist in memory only. The address methods all turn trips into a list of
 * Fill entries, and fillAll looks each one up and writes the answer into a newly read copy of its
 * trip. The two halves share the singleton, but the address work does not touch the buffer.
 */
#include "tracking/recording/TripUpdater.h"

#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/location/CLLocationManager.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarItem.h"
#include "store/AppCentral.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/TripRouteDataTable.h"
#include "trips/services/MapController.h"

namespace {
// Held by pointer, not as a plain static object, so that resetShared can destroy it and the next
// instance() call builds a new one.
std::unique_ptr<TripUpdater>& shared() {
    static std::unique_ptr<TripUpdater> updater;
    return updater;
}

// Only the address decides: a place with an address but no name is not looked up. A lookup that
// brought no address leaves the place eligible for the next call.
bool needsAddress(const std::shared_ptr<PlaceData>& place) {
    return place && !place->isNull() && place->address_.empty();
}

enum class End { Origin, Destination };

// One place of a stored trip waiting for its name and address.
struct Fill {
    std::string tripId;
    std::shared_ptr<PlaceData> place;
    End end;
};

// A trip yields up to two entries, one for each end. Each carries the trip's id, not the trip,
// because storeFill reads the trip again.
std::vector<Fill> fillsOf(const std::shared_ptr<TripDataEx>& trip) {
    std::vector<Fill> fills;
    if (!trip || !trip->tData_) return fills;
    if (needsAddress(trip->originPlaceData_)) fills.push_back({trip->tData_->t_id_, trip->originPlaceData_, End::Origin});
    if (needsAddress(trip->destinationPlaceData_))
        fills.push_back({trip->tData_->t_id_, trip->destinationPlaceData_, End::Destination});
    return fills;
}

// The filled texts go into a fresh copy of the stored trip, so nothing else
// the trip went through meanwhile is undone; a trip deleted meanwhile, or one
// whose place was replaced, is left alone.
void storeFill(TripDataDBInterface& repository, const Fill& fill) {
    auto stored = repository.get(fill.tripId);
    if (!stored) return;
    auto& place = fill.end == End::Origin ? stored->originPlaceData_ : stored->destinationPlaceData_;
    // The place id tells whether this end is still the place that was looked up; an answer for a
    // replaced place would put the wrong address on the new one.
    if (!place || place->p_id_ != fill.place->p_id_) return;
    place->name_ = fill.place->name_;
    place->address_ = fill.place->address_;
    repository.update(stored);
}

// Names every place, storing each as its answer comes; the completion follows
// the last. Each call counts down only its own places, so overlapping
// back-fills do not cut each other short.
void fillAll(TripUpdater& updater, const std::shared_ptr<TripDataDBInterface>& repository,
             const std::vector<Fill>& fills, std::function<void(bool)> completion) {
    // The counter is shared by the callbacks of this one call. With two places it goes from 2 to 1
    // to 0, and the completion runs at 0. With an empty list no callback exists, so the completion
    // is not called; a caller that needs it then has to call it itself.
    auto remaining = std::make_shared<std::size_t>(fills.size());
    for (const auto& fill : fills) {
        updater.populate_address(fill.place, [repository, fill, remaining, completion] {
            --*remaining;
            // Stored before the count is tested, so the completion runs after the last place has
            // been written.
            storeFill(*repository, fill);
            if (*remaining == 0 && completion) completion(true);
        });
    }
}
}  // namespace

TripUpdater::TripUpdater()
    : trdt_(std::make_shared<TripRouteDataTable>()),
      tripDBInterface_(std::make_shared<TripDataDBInterface>()),
      mapCtrl_(std::make_shared<MapController>()) {}

TripUpdater& TripUpdater::instance() {
    auto& updater = shared();
    if (!updater) updater.reset(new TripUpdater());
    return *updater;
}

void TripUpdater::resetShared() { shared().reset(); }

std::shared_ptr<CLLocation> TripUpdater::getCurrentLocation() {
    // The manager is a member, so it outlives the call; a further call replaces it.
    locationManager_ = std::make_shared<CLLocationManager>();
    locationManager_->setDistanceFilter(kCLDistanceFilterNone);
    locationManager_->setDesiredAccuracy(kCLLocationAccuracyBest);
    locationManager_->startUpdatingHeading();
    auto known = locationManager_->location();
    // The position is read at once, without waiting for an update. When none is known yet, the
    // result is a location at the default coordinate, not a null pointer.
    CLLocationCoordinate2D coordinate = known ? known->coordinate() : CLLocationCoordinate2D{};
    return std::make_shared<CLLocation>(coordinate.latitude, coordinate.longitude);
}

void TripUpdater::setNavBar(std::shared_ptr<UINavigationBar> navBar, std::shared_ptr<UINavigationItem> navItem,
                            std::shared_ptr<UITabBarItem> tabItem) {
    navBar_ = std::move(navBar);
    navItem_ = std::move(navItem);
    tabItem_ = std::move(tabItem);
}

void TripUpdater::updateNavTabbarTitle(const std::string& title) {
    // Either item may be missing, as before setNavBar is called; the title then goes to the other
    // one alone.
    std::string shown = title.empty() ? "Home" : title;
    if (navItem_) navItem_->setTitle(shown);
    if (tabItem_) tabItem_->setTitle(shown);
}

void TripUpdater::updateTripRoute(const std::shared_ptr<ZVDistance>& report) {
    if (!report) return;
    if (!locationBuffer_) {
        // A point belongs to the trip recorded when its buffer starts; with no
        // trip recorded it would belong to none, so it is not kept.
        auto trip = AppCentral::instance().getAutoTrackedTrip();
        if (!trip || !trip->tData_ || trip->tData_->t_id_.empty()) {
            SystemLog::write("updateTripRoute: no trip is being recorded, the point is dropped");
            return;
        }
        // The trip id is fixed here for the life of the buffer. Later points are added without
        // asking again which trip is recorded, so the buffer has to be written before points of
        // another trip come in.
        locationBuffer_ = std::make_shared<TripRouteData>();
        locationBuffer_->t_id_ = trip->tData_->t_id_;
    }
    auto point = std::make_shared<ZVLocation>();
    point->latitude_ = report->latitude_;
    point->longitude_ = report->longitude_;
    point->date_ = report->date_;
    locationBuffer_->locations_.push_back(std::move(point));
}

void TripUpdater::writeToDB() {
    // An empty buffer adds no row to the route table.
    if (!locationBuffer_ || locationBuffer_->locations_.empty()) return;
    trdt_->insert(locationBuffer_);
    // Clearing also empties the list for anyone still holding the buffer from locationBuffer().
    // Dropping it afterwards makes the next point look up the recorded trip anew.
    locationBuffer_->locations_.clear();
    locationBuffer_.reset();
}

void TripUpdater::refreshAddress(const std::string& filterType, NSDate date, std::function<void(bool)> completion) {
    populateTripAddress(filterType, date, [completion = std::move(completion)](bool done) {
        if (completion) completion(done);
    });
}

void TripUpdater::populateTripAddress(const std::string& filterType, NSDate date,
                                      std::function<void(bool)> completion) {
    // The completion is passed as a copy, not moved, because it is still needed here when no place
    // needs filling. False means that it was not taken up, so it runs once on either path.
    if (!populateAddressOfTrips(tripDBInterface_->getTripsByDate(date, filterType), completion) && completion)
        completion(true);
}

bool TripUpdater::populateAddressOfTrips(const std::vector<std::shared_ptr<TripDataEx>>& trips,
                                         std::function<void(bool)> completion) {
    std::vector<Fill> fills;
    for (const auto& trip : trips)
        for (auto& fill : fillsOf(trip)) fills.push_back(std::move(fill));
    // Checked before fillAll, which would stay silent on an empty list; the false result leaves
    // the answer to the caller.
    if (fills.empty()) return false;
    fillAll(*this, tripDBInterface_, fills, std::move(completion));
    return true;
}

void TripUpdater::populateAddressForTrip(const std::string& tripId, std::function<void(bool)> completion) {
    // A trip that is not found gives an empty list, so nothing is looked up.
    fillAll(*this, tripDBInterface_, fillsOf(tripDBInterface_->get(tripId)), std::move(completion));
}

void TripUpdater::populate_address(const std::shared_ptr<PlaceData>& place, std::function<void()> completion) {
    if (!place) {
        if (completion) completion();
        return;
    }
    // A missing latitude or longitude is looked up as 0.
    CLLocationCoordinate2D coordinate{place->latitude_ ? place->latitude_->doubleValue() : 0.0,
                                      place->longitude_ ? place->longitude_->doubleValue() : 0.0};
    mapCtrl_->reverseAddress(coordinate, [place, completion = std::move(completion)](std::string name,
                                                                                        std::string address, auto) {
        // An unnamed place is named after the first part of its address: the street of "street, town".
        if (name.empty()) name = address.substr(0, address.find(','));
        // An address without a comma becomes the name as a whole, since find then gives npos. An
        // empty address leaves the name empty too.
        place->name_ = name;
        place->address_ = address;
        if (completion) completion();
    });
}
