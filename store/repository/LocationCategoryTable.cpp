#include "store/repository/LocationCategoryTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "platform/location/GreatCircle.h"
#include "store/Position.h"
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

constexpr double kMetersPerDegreeOfLatitude = GreatCircle::kEarthRadiusMeters * std::numbers::pi / 180;

// The number a plain decimal text names; nothing for any other text.
std::optional<double> plainNumber(std::string_view text) {
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}
}  // namespace

LocationCategoryTable::LocationCategoryTable() : SharedRequestTable(TripDataRecord::entityName) {}

std::shared_ptr<LocationCategoryData> LocationCategoryTable::insert(const std::shared_ptr<LocationCategoryData>& row) {
    if (!row || !ctx()) return nullptr;
    auto record = ctx()->insertNewObjectForEntityForName(LocationCategoryRecord::entityName);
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
    return read(from, to, ascending, nullptr);
}

LocationCategoryList LocationCategoryTable::getNear(NSDate from, NSDate to, bool ascending,
                                                    const std::vector<CLLocationCoordinate2D>& points, double radius) {
    // A point without a position is near nothing.
    std::vector<CLLocationCoordinate2D> positioned;
    for (const auto& point : points)
        if (hasPosition(point)) positioned.push_back(point);
    if (positioned.empty()) return {};
    // A little wider than the classifier's own test, so that reading the text
    // straight into a number can leave out no row that test would take.
    const double reach = radius * 1.001 + 1;
    return read(from, to, ascending, [&](std::string_view latitude, std::string_view longitude) {
        const auto lat = plainNumber(latitude), lon = plainNumber(longitude);
        if (!lat || !lon) return true;  // not read this way: kept for the test itself
        return std::any_of(positioned.begin(), positioned.end(), [&](const CLLocationCoordinate2D& point) {
            // No two points are nearer than their difference in latitude.
            if (std::fabs(*lat - point.latitude) * kMetersPerDegreeOfLatitude > reach) return false;
            return GreatCircle::distance(point, {*lat, *lon}) <= reach;
        });
    });
}

LocationCategoryList LocationCategoryTable::read(NSDate from, NSDate to, bool ascending, const NearTest& near) {
    // At the end of every trip the classifier reads a year of trips with their
    // places: one query reads only the columns a history row shows, the places
    // joined to their trips, row by row, and no stored objects are made for
    // them. The coordinates come as text: decimals are made for the rows kept.
    LocationCategoryList rows;
    if (!ctx()) return rows;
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

    // The five place columns from `first`; a trip without a place identifier,
    // or whose identifier names no stored place, has none. Each row gets a
    // place of its own, as callers may change what they are handed.
    using Row = NSManagedObjectContext::FetchedRow;
    auto isNear = [&](const Row& values, size_t first) {
        return !values.text(first).empty() && near(values.text(first + 3), values.text(first + 4));
    };
    auto placeAt = [&](const Row& values, size_t first) -> std::shared_ptr<PlaceData> {
        if (values.text(first).empty()) return nullptr;
        auto place = std::make_shared<PlaceData>();
        place->p_id_ = values.text(first);
        place->name_ = values.text(first + 1);
        place->address_ = values.text(first + 2);
        place->latitude_ = Decimal::fromString(values.text(first + 3));
        place->longitude_ = Decimal::fromString(values.text(first + 4));
        place->coordinate_ = {latitudeOf(place), longitudeOf(place)};
        return place;
    };
    const bool read = ctx()->enumerateValuesFetchRequest(request, [&](const Row& trip) {
        if (near && !isNear(trip, 4) && !isNear(trip, 9)) return;
        auto row = std::make_shared<LocationCategoryData>();
        row->trip_id_ = trip.text(0);
        if (const auto start = trip.value(1); const auto* date = std::get_if<NSDate>(&start)) row->time_ = *date;
        row->mileage_category_ = trip.text(2);
        row->purpose_ = trip.text(3);
        row->srcPlaceData_ = placeAt(trip, 4);
        row->destPlaceData_ = placeAt(trip, 9);
        rows.push_back(std::move(row));
    });
    if (!read) return {};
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
