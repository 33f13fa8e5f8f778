/*
 * Stores trips as rows and reads them back as full TripData copies or as short distance records.
 * Lookups set a predicate on the inherited request_ and fetch with it; the methods that run
 * without setting one depend on whatever the previous call left there. Calls by day, month, year
 * or date range turn the date into a TripPeriod, fetch the starts inside it and pass the rows to
 * createTripData, which copies and sorts them. Inserts, updates and removals save before
 * returning, while the static writeDistance does not. Logging and the shared TickCounter follow
 * the larger builds.
 */
#include "store/tables/TripDataTable.h"

#include <algorithm>

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TickCounter.h"
#include "store/TripPeriod.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/TripRowValues.h"

namespace {
using Op = NSPredicate::Op;
using trip_rows::optionalValue;

// The counterpart of tripValues, plus the identifier. The two must name the same attributes, and
// some differ from their fields: mileage_rate_type fills mileageRate_, and odometer_end fills
// endOdometer_.
std::shared_ptr<TripData> readTrip(const std::shared_ptr<NSManagedObject>& row) {
    auto trip = std::make_shared<TripData>();
    trip->t_id_ = textOf(row, "t_id");
    trip->tripName_ = textOf(row, "trip_name");
    trip->trip_type_ = textOf(row, "trip_type");
    trip->totalExpense_ = row->decimalValue("total_expense");
    trip->startDate_ = row->dateValue("start_date");
    trip->endDate_ = row->dateValue("end_date");
    trip->startOdometer_ = row->decimalValue("odometer_start");
    trip->endOdometer_ = row->decimalValue("odometer_end");
    trip->meters_ = row->decimalValue("meters");
    trip->statusType_ = textOf(row, "status_type");
    trip->mileageRate_ = textOf(row, "mileage_rate_type");
    trip->origin_id_ = textOf(row, "origin_id");
    trip->dest_id_ = textOf(row, "dest_id");
    trip->notes_ = textOf(row, "notes");
    return trip;
}

// Every attribute but t_id, which an update never changes.
NSManagedObject::AttributeValues tripValues(const TripData& trip) {
    // An update writes this whole list, so the trip passed in must be complete: a field left blank
    // replaces the stored value. For changes to the distance alone, writeDistance touches four
    // attributes.
    return {{"trip_name", textValue(trip.tripName_)},
                   {"trip_type", textValue(trip.trip_type_)},
                   {"total_expense", optionalValue(trip.totalExpense_)},
                   {"start_date", optionalValue(trip.startDate_)},
                   {"end_date", optionalValue(trip.endDate_)},
                   {"odometer_start", optionalValue(trip.startOdometer_)},
                   {"odometer_end", optionalValue(trip.endOdometer_)},
                   {"meters", optionalValue(trip.meters_)},
                   {"status_type", textValue(trip.statusType_)},
                   {"mileage_rate_type", textValue(trip.mileageRate_)},
                   {"origin_id", textValue(trip.origin_id_)},
                   {"dest_id", textValue(trip.dest_id_)},
                   {"notes", textValue(trip.notes_)}};
}

void writeTrip(NSManagedObject& row, const TripData& trip) { row.setValues(tripValues(trip)); }

// Keeps the order of the rows, unlike createTripData, which sorts.
TripDataList readTrips(const ManagedObjects& rows) {
    TripDataList trips;
    trips.reserve(rows.size());
    for (const auto& row : rows) trips.push_back(readTrip(row));
    return trips;
}

// From the first instant up to, not including, the second.
std::shared_ptr<NSPredicate> startsFrom(NSDate start, NSDate end) {
    // Leaving out the end keeps neighbouring periods apart: a trip starting at midnight on 1
    // February counts for February and not also for January.
    return NSPredicate::andPredicates({NSPredicate::compare("start_date", Op::GreaterOrEqual, NSAttributeValue(start)),
                                       NSPredicate::compare("start_date", Op::Less, NSAttributeValue(end))});
}

// Both ends are exact instants, not days. With a range ending 31 March 00:00, a trip starting at
// that moment is included, but one starting at 09:00 that day is not.
std::shared_ptr<NSPredicate> startsBetween(NSDate from, NSDate to) {
    return NSPredicate::andPredicates({NSPredicate::compare("start_date", Op::GreaterOrEqual, NSAttributeValue(from)),
                                       NSPredicate::compare("start_date", Op::LessOrEqual, NSAttributeValue(to))});
}

}  // namespace

TripDataTable::TripDataTable() : SharedRequestTable(TripDataRecord::entityName) {}

// Leaves the identifier predicate on request_, so a getAll straight afterwards would return just
// this trip.
std::shared_ptr<NSManagedObject> TripDataTable::firstWithId(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    auto rows = fetch();
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<TripData> TripDataTable::insert(const std::shared_ptr<TripData>& trip) {
    if (!trip) return nullptr;
    const auto context = ctx();
    // The whole row in one statement, so a row the store refuses is refused here.
    const std::string tripId = RecordIdentifier::make("tdr-%@");
    auto values = tripValues(*trip);
    // tripValues has no identifier, so it is added here to reach the store in the same statement
    // as the other attributes.
    values.insert(values.begin(), {"t_id", textValue(tripId)});
    if (!context || !context->insertNewObjectForEntityForName(TripDataRecord::entityName, values)) {
        TableSupport::reportRefusedRow("a trip", context);
        return nullptr;
    }
    // Set only after the store has accepted the row; a refused trip keeps its earlier t_id_.
    trip->t_id_ = tripId;
    save();
    return trip;
}

std::shared_ptr<TripData> TripDataTable::update(const std::shared_ptr<TripData>& trip) {
    if (!trip) return nullptr;
    auto row = firstWithId(trip->t_id_);
    if (!row) return nullptr;
    writeTrip(*row, *trip);
    save();
    // Fetching again after the save returns the stored values in a new object and leaves the
    // caller's trip as it was.
    auto stored = firstWithId(trip->t_id_);
    return stored ? readTrip(stored) : nullptr;
}

// Leaves name, type, notes and the other attributes as stored, so the trip needs only its
// identifier and the four distance fields filled.
bool TripDataTable::updateDistance(const std::shared_ptr<TripData>& trip) {
    if (!trip) return false;
    auto row = firstWithId(trip->t_id_);
    if (!row) return false;
    writeDistance(*row, *trip);
    save();
    return true;
}

// Does not save: updateDistance does so itself, and any other caller holding a row must do the
// same.
void TripDataTable::writeDistance(NSManagedObject& row, const TripData& trip) {
    row.setValues({{"end_date", optionalValue(trip.endDate_)},
                   {"meters", optionalValue(trip.meters_)},
                   {"odometer_end", optionalValue(trip.endOdometer_)},
                   {"dest_id", textValue(trip.dest_id_)}});
}

std::shared_ptr<TripData> TripDataTable::get(const std::string& tripId) {
    auto row = firstWithId(tripId);
    return row ? readTrip(row) : nullptr;
}

bool TripDataTable::remove(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    auto rows = fetch();
    if (rows.empty()) return false;
    // Every row with the identifier is deleted, followed by a single save.
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}

std::shared_ptr<TripData> TripDataTable::getLatest() {
    request_.sortDescriptors = {NSSortDescriptor{"start_date", false}};
    // The limit goes on a copy. Set on request_ itself, it would stay there and cut later getAll
    // calls down to one trip.
    NSFetchRequest first = request_;
    first.fetchLimit = 1;
    auto rows = TableSupport::fetch(ctx(), first);
    return rows.empty() ? nullptr : readTrip(rows.front());
}

// Counts under the current predicate, so after getTrips it gives the trips of that range. A failed
// count also returns 0, and only the log tells it from an empty table.
std::size_t TripDataTable::getTripCount() {
    std::optional<std::size_t> count = ctx() ? ctx()->countForFetchRequest(request_) : std::nullopt;
    if (!count) {
        SystemLog::write(stringWithFormat("Error fetching record count: %@",
                                          ctx() ? "the count failed" : "the store is not open"));
        return 0;
    }
    SystemLog::write(stringWithFormat("Record count: %lu", *count));
    return *count;
}

// Sets no predicate itself; getTrips and getTripsForType rely on this by setting theirs just
// before the call.
TripDataList TripDataTable::getAll() { return readTrips(fetch()); }

TripDataList TripDataTable::getTrips(NSDate from, NSDate to) {
    request_.predicate = startsBetween(from, to);
    return getAll();
}

TripDataList TripDataTable::getTripsForType(NSDate from, NSDate to, const std::string& mileageType) {
    request_.predicate = NSPredicate::andPredicates({startsBetween(from, to), textEquals("mileage_rate_type", mileageType)});
    return getAll();
}

ManagedObjects TripDataTable::fetchStarts(NSDate start, NSDate end) {
    request_.predicate = startsFrom(start, end);
    return fetch();
}

std::vector<TripDistance> TripDataTable::getDistancesByYear(NSDate date) {
    const TripPeriod year = TripPeriod::yearOf(date);
    // Set on the shared request before the context is tested, so the year stays as the current
    // predicate even when nothing can be read.
    request_.predicate = startsFrom(year.start, year.end);
    std::vector<TripDistance> distances;
    if (!ctx()) return distances;
    // The column list belongs on a copy, because other lookups use request_ to fetch whole rows.
    NSFetchRequest request = request_;
    request.propertiesToFetch = {"start_date", "mileage_rate_type", "meters"};
    auto rows = ctx()->executeValuesFetchRequest(request);
    if (!rows) return distances;
    distances.reserve(rows->size());
    for (const auto& row : *rows) {
        TripDistance distance;
        // The indexes follow the order of propertiesToFetch above. A missing value leaves the
        // default, so a trip without metres still yields an entry, with a distance of 0.
        if (const auto* start = std::get_if<NSDate>(&row[0])) distance.startDate = *start;
        if (const auto* type = std::get_if<std::string>(&row[1])) distance.mileageRate = *type;
        if (const auto* meters = std::get_if<Decimal>(&row[2])) distance.meters = meters->doubleValue();
        distances.push_back(std::move(distance));
    }
    return distances;
}

TripDataList TripDataTable::getAllByDay(NSDate date) {
    TripPeriod day = TripPeriod::dayOf(date);
    return createTripData(fetchStarts(day.start, day.end));
}

TripDataList TripDataTable::getAllByMonth(NSDate date) { return countedBuild("getAllByMonth", TripPeriod::monthOf(date)); }

TripDataList TripDataTable::getAllByYear(NSDate date) { return countedBuild("getAllByYear", TripPeriod::yearOf(date)); }

// The row count is handed to begin before the build, and end follows it. The two calls must
// enclose createTripData, which adds its own ticks to the same counter.
TripDataList TripDataTable::countedBuild(const char* method, const TripPeriod& period) {
    SystemLog::write(std::string(method) + " start");
    auto records = fetchStarts(period.start, period.end);
    TickCounter::instance().begin(records.size());
    auto trips = createTripData(records);
    TickCounter::instance().end();
    SystemLog::write(std::string(method) + " end");
    return trips;
}

TripDataList TripDataTable::getAllFromDate(NSDate from, NSDate to) {
    // Widens both dates to whole days: from 3 March 15:00 to 5 March 09:00 becomes 3 March 00:00
    // up to, not including, 6 March 00:00.
    TripPeriod range{TripPeriod::dayOf(from).start, TripPeriod::dayOf(to).end};
    auto trips = createTripData(fetchStarts(range.start, range.end));
    SystemLog::write("getAllFromDate end");
    return trips;
}

// Works on any set of trip rows, since it neither reads nor changes request_. Null rows are
// skipped.
TripDataList TripDataTable::createTripData(const ManagedObjects& records) {
    SystemLog::write("createTripData start");
    std::int64_t start = ZVDateTimeUtils::ticks();
    TripDataList trips;
    trips.reserve(records.size());
    for (const auto& row : records)
        if (row) trips.push_back(readTrip(row));
    // Newest first; a trip without a start goes last.
    std::stable_sort(trips.begin(), trips.end(), [](const auto& a, const auto& b) {
        // When neither trip has a start, both orders compare false, so they count as equal and the
        // stable sort keeps their order. Starts of none, 1 May, 3 May come out as 3 May, 1 May,
        // none.
        if (!b->startDate_) return a->startDate_.has_value();
        return a->startDate_ && *a->startDate_ > *b->startDate_;
    });
    // The measured time covers copying and sorting but not the fetch, which was done before the
    // call.
    TickCounter::instance().method_ticks_ += TickCounter::ticksSince(start);
    SystemLog::write("createTripData end");
    return trips;
}
