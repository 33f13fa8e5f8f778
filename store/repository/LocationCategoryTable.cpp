#include "store/repository/LocationCategoryTable.h"

#include <algorithm>

#include "store/Records.h"
#include "store/TripPeriod.h"

namespace {
using Op = NSPredicate::Op;

// A missing place or coordinate reads as 0, which no real position matches.
double latitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->latitude_ ? place->latitude_->doubleValue() : 0.0;
}
double longitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->longitude_ ? place->longitude_->doubleValue() : 0.0;
}

NSAttributeValue dateValue(const OptDate& date) { return date ? NSAttributeValue(*date) : NSAttributeValue(); }

// A text column read as the tables read it: "" for nil.
std::string text(NSAttributeValue&& value) {
    auto* found = std::get_if<std::string>(&value);
    return found ? std::move(*found) : std::string();
}
OptDecimal decimal(const NSAttributeValue& value) {
    const auto* found = std::get_if<Decimal>(&value);
    return found ? OptDecimal(*found) : std::nullopt;
}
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
    // At the end of every trip the classifier reads a year of trips with their
    // places: one query reads only the columns a history row shows, the places
    // joined to their trips, and no stored objects are made for them.
    LocationCategoryList rows;
    if (!ctx_) return rows;
    TripPeriod range{TripPeriod::dayOf(from).start, TripPeriod::dayOf(to).end};
    NSFetchRequest request = TripDataRecord::fetchRequest();
    request.predicate =
        NSPredicate::andPredicates({NSPredicate::compare("start_date", Op::GreaterOrEqual, NSAttributeValue(range.start)),
                                    NSPredicate::compare("start_date", Op::Less, NSAttributeValue(range.end))});
    request.propertiesToFetch = {"t_id",
                                 "start_date",
                                 "mileage_rate_type",
                                 "trip_name",
                                 "origin.p_id",
                                 "origin.name",
                                 "origin.address",
                                 "origin.latitude",
                                 "origin.longitude",
                                 "destination.p_id",
                                 "destination.name",
                                 "destination.address",
                                 "destination.latitude",
                                 "destination.longitude"};
    // In the order of the start dates' index, so the store does not sort them
    // (equal starts stay in the order they were stored, as below).
    request.sortDescriptors = {NSSortDescriptor{"start_date", true}};
    auto trips = ctx_->executeValuesFetchRequest(request);
    if (!trips) return rows;

    // The five place columns from `first`; a trip without a place identifier,
    // or whose identifier names no stored place, has none. Each row gets a
    // place of its own, as callers may change what they are handed.
    auto placeAt = [](std::vector<NSAttributeValue>& values, size_t first) -> std::shared_ptr<PlaceData> {
        auto id = text(std::move(values[first]));
        if (id.empty()) return nullptr;
        auto place = std::make_shared<PlaceData>();
        place->p_id_ = std::move(id);
        place->name_ = text(std::move(values[first + 1]));
        place->address_ = text(std::move(values[first + 2]));
        place->latitude_ = decimal(values[first + 3]);
        place->longitude_ = decimal(values[first + 4]);
        place->coordinate_ = {latitudeOf(place), longitudeOf(place)};
        return place;
    };
    rows.reserve(trips->size());
    for (auto& trip : *trips) {
        auto row = std::make_shared<LocationCategoryData>();
        row->trip_id_ = text(std::move(trip[0]));
        if (const auto* start = std::get_if<NSDate>(&trip[1])) row->time_ = *start;
        row->mileage_category_ = text(std::move(trip[2]));
        row->purpose_ = text(std::move(trip[3]));
        row->srcPlaceData_ = placeAt(trip, 4);
        row->destPlaceData_ = placeAt(trip, 9);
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
