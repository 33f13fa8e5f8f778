/*
 * Assembles trip aggregates by joining trip rows with their places, vehicle, merchants and
 * expenses through identifiers. The joining is done in buildAllWithoutRoute, for one trip as for
 * many: it collects identifiers, fetches each table once, and then hands the parts out trip by
 * trip. Routes stay out of that path, and createTripDataEx adds one for a single trip.
 * getTripRowsByDate stops earlier, at entries that carry the trip row alone.
 */
#include "store/repository/TripDataDBInterface.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/foundation/SystemLog.h"
#include "store/Position.h"
#include "store/TickCounter.h"
#include "store/repository/LiveStepRows.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/LiveTripTable.h"
#include "store/tables/MerchantDataTable.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/TripMerchantRelationTable.h"
#include "store/tables/TripRouteDataTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "store/tables/VehicleDataTable.h"

namespace {
double degreesOf(const OptDecimal& value) { return value ? value->doubleValue() : 0.0; }

// The coordinate is derived from the stored decimals, so it has to be filled after each load; a
// missing decimal gives 0.
void fillCoordinate(PlaceData& place) {
    place.coordinate_.latitude = degreesOf(place.latitude_);
    place.coordinate_.longitude = degreesOf(place.longitude_);
}

// Rows by identifier, the first in store order winning as in a single lookup.
template <class T, class Key>
std::unordered_map<std::string, std::shared_ptr<T>> byId(const std::vector<std::shared_ptr<T>>& rows, Key key) {
    // The first row wins because emplace leaves a key that is already present untouched; assigning
    // by index would let the last duplicate win.
    std::unordered_map<std::string, std::shared_ptr<T>> map;
    map.reserve(rows.size());
    for (const auto& row : rows)
        if (row) map.emplace(key(*row), row);
    return map;
}

// Each aggregate gets an object of its own, as a lookup of its own would give.
template <class T>
std::shared_ptr<T> copyOf(const std::unordered_map<std::string, std::shared_ptr<T>>& map, const std::string& id) {
    auto found = map.find(id);
    return found == map.end() ? nullptr : std::make_shared<T>(*found->second);
}

// Identifiers to look up together; an empty one names no row, as in every lookup.
struct IdList {
    // The vector keeps the order of first appearance and the set drops repeats: adding "a", "",
    // "b", "a" leaves "a", "b".
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    void add(const std::string& id) {
        if (!id.empty() && seen.insert(id).second) ids.push_back(id);
    }
};
}  // namespace

TripDataDBInterface::TripDataDBInterface()
    : tDataProcessor_(std::make_shared<TripDataExProcessor>()), liveRows_(std::make_shared<LiveStepRows>()) {}

std::shared_ptr<TripDataEx> TripDataDBInterface::get(const std::string& tripId) {
    auto trip = TripDataTable().get(tripId);
    if (!trip) return nullptr;
    // The list path loads no route, so tRouteData_ stays unset here, unlike in getLastTrip, which
    // goes through createTripDataEx.
    auto list = createTripDataExList({trip});
    return list.empty() ? nullptr : list.front();
}

TripDataExList TripDataDBInterface::getAll() {
    SystemLog::write("getAll start");
    auto trips = createTripDataExList(TripDataTable().getAll());
    SystemLog::write("getAll end");
    return trips;
}

std::shared_ptr<TripDataEx> TripDataDBInterface::getLastTrip() { return createTripDataEx(TripDataTable().getLatest()); }

std::size_t TripDataDBInterface::getTripCount() { return TripDataTable().getTripCount(); }

TripDataExList TripDataDBInterface::getAllTripDataExByDay(NSDate date) {
    return createTripDataExList(TripDataTable().getAllByDay(date));
}

TripDataExList TripDataDBInterface::getAllTripDataExByMonth(NSDate date) {
    return createTripDataExList(TripDataTable().getAllByMonth(date));
}

TripDataExList TripDataDBInterface::getAllTripDataExByYear(NSDate date) {
    return createTripDataExList(TripDataTable().getAllByYear(date));
}

TripDataExList TripDataDBInterface::getTripDataExFrom(NSDate from, NSDate to) {
    return createTripDataExList(TripDataTable().getAllFromDate(from, to));
}

TripDataExList TripDataDBInterface::getTripsByDate(NSDate date, const std::string& filter) {
    // Handed over here rather than in the constructor, where the repository
    // cannot yet name itself; without shared ownership the processor cuts nothing.
    auto self = weak_from_this();
    if (self.expired()) SystemLog::write("getTripsByDate: the repository is not held in a shared_ptr");
    tDataProcessor_->setTripDataDBInterface(self);
    if (filter == "Day") return tDataProcessor_->tripByDay(date);
    if (filter == "Month") return tDataProcessor_->tripByMonth(date);
    if (filter == "Year") return tDataProcessor_->tripByYear(date);
    // Any other filter text gives an empty list, not an error.
    return {};
}

TripDataExList TripDataDBInterface::getTripRowsByDate(NSDate date, const std::string& filter) {
    // The table reads the period's starts, newest first, as the processor's cut gives them.
    TripDataList trips;
    if (filter == "Day") trips = TripDataTable().getAllByDay(date);
    else if (filter == "Month") trips = TripDataTable().getAllByMonth(date);
    else if (filter == "Year") trips = TripDataTable().getAllByYear(date);
    TripDataExList list;
    list.reserve(trips.size());
    // The rows are moved out of the local list, and places, vehicle, expenses, merchants and route
    // stay unset, so callers get no more than tData_ from these entries.
    for (auto& trip : trips) {
        auto entry = std::make_shared<TripDataEx>();
        entry->tData_ = std::move(trip);
        list.push_back(std::move(entry));
    }
    return list;
}

std::shared_ptr<TripRouteData> TripDataDBInterface::getTripRouteData(const std::string& tripId) {
    auto points = TripRouteDataTable().getList(tripId);
    // No points means no route at all, while points that all lack a position still give a route,
    // with no locations in it.
    if (points.empty() || !points.front()) return nullptr;
    // The first point's own object becomes the route and lends it its identifier. Only its
    // locations are changed, so the loop below can still read that point's latitude and longitude
    // and include it.
    auto route = points.front();
    route->locations_.clear();
    for (const auto& point : points)
        if (auto location = point ? locationOfPoint(*point) : nullptr) route->locations_.push_back(std::move(location));
    return route;
}

std::shared_ptr<ZVLocation> TripDataDBInterface::locationOfPoint(const TripRouteData& point) {
    const double latitude = degreesOf(point.latitude_), longitude = degreesOf(point.longitude_);
    if (!hasPosition(latitude, longitude)) return nullptr;
    auto location = std::make_shared<ZVLocation>();
    location->latitude_ = latitude;
    location->longitude_ = longitude;
    // The time is passed on as it is, so a point stored without one gives a location without a
    // date.
    location->date_ = point.timestamp_;
    return location;
}

ExpenseList TripDataDBInterface::getExpenseList(const std::string& tripId) { return ExpenseDataTable().getList(tripId); }

std::shared_ptr<PlaceData> TripDataDBInterface::getPlaceData(const std::string& placeId) {
    auto place = PlaceDataTable().get(placeId);
    if (place) fillCoordinate(*place);
    return place;
}

std::shared_ptr<VehicleData> TripDataDBInterface::getVehicleData(const std::string& tripId) {
    // The vehicle is reached through the link row, so nothing comes back either when the trip has
    // no link or when the linked vehicle is not found.
    auto link = TripVehicleRelationTable().get(tripId);
    if (!link) return nullptr;
    return VehicleDataTable().get(link->v_id);
}

MerchantList TripDataDBInterface::getMerchantListForTrip(const std::string& tripId) {
    MerchantList merchants;
    for (const auto& link : TripMerchantRelationTable().getList(tripId)) {
        if (!link) continue;
        // A link whose merchant is not found is dropped, so the list can be shorter than the
        // links.
        if (auto merchant = MerchantDataTable().get(link->m_id_)) merchants.push_back(std::move(merchant));
    }
    return merchants;
}

std::shared_ptr<MainViewData> TripDataDBInterface::get_andType(const std::string& tripId, const std::string& type) {
    return LiveTripTable().get(tripId, type);
}

std::shared_ptr<TripDataEx> TripDataDBInterface::buildWithoutRoute(const std::shared_ptr<TripData>& trip) {
    // A null trip is skipped by the builder, which leaves the list empty and the result null.
    auto built = buildAllWithoutRoute({trip});
    return built.empty() ? nullptr : built.front();
}

TripDataExList TripDataDBInterface::buildAllWithoutRoute(const std::vector<std::shared_ptr<TripData>>& trips) {
    // Six fetches whatever the number of trips: each part of every trip is
    // looked up at once and handed out per trip, as the per-trip lookups would.
    IdList tripIds, placeIds;
    // Trips sharing places ask for each only once: one trip from A to B and another from B to A
    // put just A and B in the list.
    for (const auto& trip : trips) {
        if (!trip) continue;
        tripIds.add(trip->t_id_);
        placeIds.add(trip->origin_id_);
        placeIds.add(trip->dest_id_);
    }

    // The links have to be read before the merchants, since they alone tell which merchants the
    // trips need.
    auto merchantLinks = TripMerchantRelationTable().getList(tripIds.ids);
    IdList merchantIds;
    for (const auto& link : merchantLinks) merchantIds.add(link->m_id_);
    auto merchants = byId(MerchantDataTable().getList(merchantIds.ids), [](const MerchantData& m) { return m.m_id_; });
    std::unordered_map<std::string, MerchantList> merchantsOfTrip;
    // A copy is made per link, so two trips that name the same merchant can be changed
    // independently. Merchants keep the order of the links.
    for (const auto& link : merchantLinks)
        if (auto merchant = copyOf(merchants, link->m_id_)) merchantsOfTrip[link->t_id_].push_back(std::move(merchant));

    std::unordered_map<std::string, ExpenseList> expensesOfTrip;
    // No copy is made here: an expense names a single trip, so its object goes to that trip's list
    // alone.
    for (auto& expense : ExpenseDataTable().getList(tripIds.ids)) expensesOfTrip[expense->trip_id_].push_back(expense);

    std::unordered_map<std::string, std::string> vehicleOfTrip;
    IdList vehicleIds;
    for (const auto& link : TripVehicleRelationTable().getList(tripIds.ids)) {
        // The first link of a trip decides its vehicle. A later link for the same trip is passed
        // over before its vehicle identifier is added, so that vehicle is not looked up on its
        // account.
        if (!vehicleOfTrip.emplace(link->t_id, link->v_id).second) continue;
        vehicleIds.add(link->v_id);
    }
    auto vehicles = byId(VehicleDataTable().getList(vehicleIds.ids), [](const VehicleData& v) { return v.v_id_; });

    auto places = byId(PlaceDataTable().getList(placeIds.ids), [](const PlaceData& p) { return p.p_id_; });
    // Each call makes a new object, so a trip that starts and ends at the same place gets two
    // separate ones.
    auto placeOf = [&](const std::string& placeId) {
        auto place = copyOf(places, placeId);
        if (place) fillCoordinate(*place);
        return place;
    };

    TripDataExList list;
    list.reserve(trips.size());
    std::unordered_set<std::string> built;
    for (const auto& trip : trips) {
        if (!trip) continue;
        auto tripDataEx = std::make_shared<TripDataEx>();
        // The aggregate holds the caller's trip object itself; only the parts around it are looked
        // up.
        tripDataEx->tData_ = trip;
        // A trip listed twice gets copies of its own the second time.
        const bool first = built.insert(trip->t_id_).second;
        // Copying a list copies its pointers only, so the first listing takes the fetched objects
        // and a repeat must replace each item with a new one. With the same trip listed twice, an
        // expense edited in one aggregate stays unchanged in the other. Vehicle and places need no
        // such step, as copyOf makes a new object at each call.
        auto take = [first](const auto& items) {
            auto list = items;
            if (!first)
                for (auto& item : list) item = std::make_shared<std::decay_t<decltype(*item)>>(*item);
            return list;
        };
        if (auto found = merchantsOfTrip.find(trip->t_id_); found != merchantsOfTrip.end())
            tripDataEx->merchantDataList_ = take(found->second);
        if (auto found = expensesOfTrip.find(trip->t_id_); found != expensesOfTrip.end())
            tripDataEx->expenseDataList_ = take(found->second);
        // A link to a vehicle that was not found leaves the vehicle null.
        if (auto found = vehicleOfTrip.find(trip->t_id_); found != vehicleOfTrip.end())
            tripDataEx->vehicleData_ = copyOf(vehicles, found->second);
        tripDataEx->originPlaceData_ = placeOf(trip->origin_id_);
        tripDataEx->destinationPlaceData_ = placeOf(trip->dest_id_);
        list.push_back(std::move(tripDataEx));
    }
    return list;
}

std::shared_ptr<TripDataEx> TripDataDBInterface::createTripDataEx(const std::shared_ptr<TripData>& trip) {
    if (!trip) return nullptr;
    SystemLog::write("createTripDataEx start");
    auto tripDataEx = buildWithoutRoute(trip);
    // The builder returns one aggregate for a trip that is not null, so the check at the top is
    // what makes this access valid.
    tripDataEx->tRouteData_ = getTripRouteData(trip->t_id_);
    SystemLog::write("createTripDataEx end");
    return tripDataEx;
}

TripDataExList TripDataDBInterface::createTripDataExList(const std::vector<std::shared_ptr<TripData>>& trips) {
    SystemLog::write("createTripDataEx start");
    TickCounter& counter = TickCounter::instance();
    // The counter is given the number of trips asked for, null ones included; the builder skips
    // those, so the list returned may be shorter.
    counter.begin(trips.size());

    auto list = buildAllWithoutRoute(trips);
    counter.end();
    SystemLog::write("createTripDataEx end");
    return list;
}
