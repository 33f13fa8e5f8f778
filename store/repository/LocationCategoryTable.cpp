#include "store/repository/LocationCategoryTable.h"

#include <algorithm>
#include <unordered_map>

#include "store/Records.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"

namespace {
// A missing place or coordinate reads as 0, which no real position matches.
double latitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->latitude_ ? place->latitude_->doubleValue() : 0.0;
}
double longitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->longitude_ ? place->longitude_->doubleValue() : 0.0;
}

NSAttributeValue dateValue(const OptDate& date) { return date ? NSAttributeValue(*date) : NSAttributeValue(); }
}  // namespace

LocationCategoryTable::LocationCategoryTable() : SharedRequestTable(TripDataRecord::entityName) {}

std::shared_ptr<LocationCategoryData> LocationCategoryTable::insert(const std::shared_ptr<LocationCategoryData>& row) {
    if (!row || !ctx_) return nullptr;
    auto record = ctx_->insertNewObjectForEntityForName(LocationCategoryRecord::entityName);
    if (!record) return nullptr;
    record->setValue("t_id", textValue(row->trip_id_));
    record->setValue("time", dateValue(row->time_));
    record->setValue("mileage_category", textValue(row->mileage_category_));
    record->setValue("purpose", textValue(row->purpose_));
    record->setValue("src_latitude", latitudeOf(row->srcPlaceData_));
    record->setValue("src_longitude", longitudeOf(row->srcPlaceData_));
    record->setValue("dest_latitude", latitudeOf(row->destPlaceData_));
    record->setValue("dest_longitude", longitudeOf(row->destPlaceData_));
    save();
    return row;
}

std::shared_ptr<LocationCategoryData> LocationCategoryTable::insertFor(const TripDataEx& trip) {
    if (!trip.tData_) return nullptr;
    auto row = std::make_shared<LocationCategoryData>();
    row->trip_id_ = trip.tData_->t_id_;
    row->srcPlaceData_ = trip.originPlaceData_;
    row->destPlaceData_ = trip.destinationPlaceData_;
    row->time_ = trip.tData_->startDate_;
    row->mileage_category_ = trip.tData_->mileageRate_;
    row->purpose_ = trip.tData_->tripName_;
    return insert(row);
}

bool LocationCategoryTable::isExist(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return !fetch().empty();
}

LocationCategoryList LocationCategoryTable::get(NSDate from, NSDate to, bool ascending) {
    // The history needs the trips and their places only: two fetches for a
    // year of trips, rather than whole aggregates.
    auto trips = TripDataTable().getAllFromDate(from, to);
    std::vector<std::string> placeIds;
    for (const auto& trip : trips) {
        for (const auto* id : {&trip->origin_id_, &trip->dest_id_})
            if (!id->empty()) placeIds.push_back(*id);
    }
    std::unordered_map<std::string, std::shared_ptr<PlaceData>> places;
    for (const auto& place : PlaceDataTable().getList(placeIds)) places.emplace(place->p_id_, place);
    auto placeOf = [&](const std::string& id) -> std::shared_ptr<PlaceData> {
        auto found = places.find(id);
        if (found == places.end()) return nullptr;
        auto place = std::make_shared<PlaceData>(*found->second);
        place->coordinate_ = {latitudeOf(place), longitudeOf(place)};
        return place;
    };
    LocationCategoryList rows;
    rows.reserve(trips.size());
    for (const auto& trip : trips) {
        auto row = std::make_shared<LocationCategoryData>();
        row->trip_id_ = trip->t_id_;
        row->srcPlaceData_ = placeOf(trip->origin_id_);
        row->destPlaceData_ = placeOf(trip->dest_id_);
        row->time_ = trip->startDate_;
        row->mileage_category_ = trip->mileageRate_;
        row->purpose_ = trip->tripName_;
        rows.push_back(std::move(row));
    }
    // A row without a time counts as the earliest.
    auto earlier = [](const std::shared_ptr<LocationCategoryData>& a, const std::shared_ptr<LocationCategoryData>& b) {
        if (!a->time_ || !b->time_) return !a->time_ && b->time_;
        return *a->time_ < *b->time_;
    };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), earlier);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return earlier(b, a); });
    return rows;
}
