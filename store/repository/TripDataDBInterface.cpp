#include "store/repository/TripDataDBInterface.h"

#include "platform/foundation/SystemLog.h"
#include "store/TickCounter.h"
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
}  // namespace

TripDataDBInterface::TripDataDBInterface() : tDataProcessor_(std::make_shared<TripDataExProcessor>()) {}

std::shared_ptr<TripDataEx> TripDataDBInterface::get(const std::string& tripId) {
    auto trip = TripDataTable().get(tripId);
    if (!trip) return nullptr;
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
    return {};
}

std::shared_ptr<TripRouteData> TripDataDBInterface::getTripRouteData(const std::string& tripId) {
    auto points = TripRouteDataTable().getList(tripId);
    if (points.empty() || !points.front()) return nullptr;
    auto route = points.front();
    route->locations_.clear();
    for (const auto& point : points) {
        if (!point) continue;
        double latitude = degreesOf(point->latitude_);
        if (latitude == 0) continue;
        auto location = std::make_shared<ZVLocation>();
        location->latitude_ = latitude;
        location->longitude_ = degreesOf(point->longitude_);
        location->date_ = point->timestamp_;
        route->locations_.push_back(std::move(location));
    }
    return route;
}

ExpenseList TripDataDBInterface::getExpenseList(const std::string& tripId) { return ExpenseDataTable().getList(tripId); }

std::shared_ptr<PlaceData> TripDataDBInterface::getPlaceData(const std::string& placeId) {
    auto place = PlaceDataTable().get(placeId);
    if (!place) return nullptr;
    place->coordinate_.latitude = degreesOf(place->latitude_);
    place->coordinate_.longitude = degreesOf(place->longitude_);
    return place;
}

std::shared_ptr<VehicleData> TripDataDBInterface::getVehicleData(const std::string& tripId) {
    auto link = TripVehicleRelationTable().get(tripId);
    if (!link) return nullptr;
    return VehicleDataTable().get(link->v_id);
}

MerchantList TripDataDBInterface::getMerchantListForTrip(const std::string& tripId) {
    MerchantList merchants;
    for (const auto& link : TripMerchantRelationTable().getList(tripId)) {
        if (!link) continue;
        if (auto merchant = MerchantDataTable().get(link->m_id_)) merchants.push_back(std::move(merchant));
    }
    return merchants;
}

std::shared_ptr<MainViewData> TripDataDBInterface::get_andType(const std::string& tripId, const std::string& type) {
    return LiveTripTable().get(tripId, type);
}

std::shared_ptr<TripDataEx> TripDataDBInterface::buildWithoutRoute(const std::shared_ptr<TripData>& trip) {
    auto tripDataEx = std::make_shared<TripDataEx>();
    tripDataEx->tData_ = trip;
    tripDataEx->merchantDataList_ = getMerchantListForTrip(trip->t_id_);
    tripDataEx->expenseDataList_ = getExpenseList(trip->t_id_);
    tripDataEx->vehicleData_ = getVehicleData(trip->t_id_);
    tripDataEx->originPlaceData_ = getPlaceData(trip->origin_id_);
    tripDataEx->destinationPlaceData_ = getPlaceData(trip->dest_id_);
    return tripDataEx;
}

std::shared_ptr<TripDataEx> TripDataDBInterface::createTripDataEx(const std::shared_ptr<TripData>& trip) {
    if (!trip) return nullptr;
    SystemLog::write("createTripDataEx start");
    auto tripDataEx = buildWithoutRoute(trip);
    tripDataEx->tRouteData_ = getTripRouteData(trip->t_id_);
    SystemLog::write("createTripDataEx end");
    return tripDataEx;
}

TripDataExList TripDataDBInterface::createTripDataExList(const std::vector<std::shared_ptr<TripData>>& trips) {
    SystemLog::write("createTripDataEx start");
    TickCounter& counter = TickCounter::instance();
    counter.begin(trips.size());

    TripDataExList list;
    list.reserve(trips.size());
    for (const auto& trip : trips)
        if (trip) list.push_back(buildWithoutRoute(trip));

    counter.end();
    SystemLog::write("createTripDataEx end");
    return list;
}
