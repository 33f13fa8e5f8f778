/*
 * Moves the route points of trips between TripRouteData objects and rows of the store. Changes go
 * through the delegate's context and end in one save per call. The two readings by trip take
 * AppCentral's context instead, fetch plain column values through readList, and add to a
 * process-wide point count and to the tick counter. Every request for a trip's points starts from
 * pointsOfTrip, so reading and deleting by trip cover the same rows.
 */
#include "store/tables/TripRouteDataTable.h"

#include <atomic>

#include "store/AppCentral.h"
#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/TripRowValues.h"

namespace {
using trip_rows::optionalValue;

// Reads by column name, so unlike pointOfValues it does not depend on the order of kPointColumns.
// A new field has to be added to both.
std::shared_ptr<TripRouteData> readPoint(const std::shared_ptr<NSManagedObject>& row) {
    auto point = std::make_shared<TripRouteData>();
    point->tr_id_ = textOf(row, "tr_id");
    point->t_id_ = textOf(row, "t_id");
    point->latitude_ = row->decimalValue("latitude");
    point->longitude_ = row->decimalValue("longitude");
    point->timestamp_ = row->dateValue("timestamp");
    return point;
}

TripRoutePoints readPoints(const ManagedObjects& rows) {
    TripRoutePoints points;
    points.reserve(rows.size());
    for (const auto& row : rows) points.push_back(readPoint(row));
    return points;
}

// The same point from its values, read in readPoint's order: a trip's route is
// read whole (thousands of points on a long drive), without an object a row.
const std::vector<std::string> kPointColumns{"tr_id", "t_id", "latitude", "longitude", "timestamp"};

// Slots are matched to kPointColumns by position: moving a column there means moving its index
// here. A slot holding another type than the expected one makes get_if return null, and the field
// becomes an empty string or an empty optional instead of throwing. The list must hold at least
// five values, as the indexing is unchecked.
std::shared_ptr<TripRouteData> pointOfValues(const std::vector<NSAttributeValue>& values) {
    auto point = std::make_shared<TripRouteData>();
    auto text = [&](std::size_t i) {
        const auto* value = std::get_if<std::string>(&values[i]);
        return value ? *value : std::string();
    };
    auto decimal = [&](std::size_t i) -> OptDecimal {
        const auto* value = std::get_if<Decimal>(&values[i]);
        return value ? OptDecimal(*value) : std::nullopt;
    };
    point->tr_id_ = text(0);
    point->t_id_ = text(1);
    point->latitude_ = decimal(2);
    point->longitude_ = decimal(3);
    if (const auto* date = std::get_if<NSDate>(&values[4])) point->timestamp_ = *date;
    return point;
}

// The points a request finds, oldest first.
TripRoutePoints readList(NSFetchRequest request);

// Atomic, so that readings on several threads lose no counts. It only grows while the process
// runs.
std::atomic<std::uint64_t> pointsReadSoFar{0};

NSFetchRequest pointsOfTrip(const std::string& tripId) {
    NSFetchRequest request = TripRouteRecord::fetchRequest();
    request.predicate = textEquals("t_id", tripId);
    return request;
}
}  // namespace

std::shared_ptr<TripRouteData> TripRouteDataTable::insert(const std::shared_ptr<TripRouteData>& route) {
    if (!route) return nullptr;
    auto ctx = TableSupport::delegateContext();
    // A missing context is reported only when there was a location to store; a route without
    // locations just gets null back.
    if (!ctx) {
        if (!route->locations_.empty()) TableSupport::reportRefusedRow("a trip's route", ctx);
        return nullptr;
    }
    // The loop overwrites the route's identifier after each row, so the old one is kept for the
    // way back.
    const std::string previousId = route->tr_id_;
    ManagedObjects made;
    for (const auto& location : route->locations_) {
        // An empty entry is passed over and uses up no identifier; the other locations are still
        // stored.
        if (!location) continue;
        // Each point is one write: a trip being recorded stores one every ten seconds.
        const std::string pointId = RecordIdentifier::make("trr-%@");
        auto row = ctx->insertNewObjectForEntityForName(
            TripRouteRecord::entityName, {{"tr_id", textValue(pointId)},
                                          {"t_id", textValue(route->t_id_)},
                                          {"latitude", trip_rows::coordinateValue(location->latitude_)},
                                          {"longitude", trip_rows::coordinateValue(location->longitude_)},
                                          {"timestamp", optionalValue(location->date_)}});
        // With three locations and the third refused, tr_id_ already names the second row. Both
        // rows made are deleted, the identifier goes back to previousId, and the method leaves
        // before the save.
        if (!row) {
            TableSupport::reportRefusedRow("a trip's route", ctx);
            // No half route: the rows made so far go again.
            for (const auto& done : made) ctx->deleteObject(done);
            route->tr_id_ = previousId;
            return nullptr;
        }
        made.push_back(row);
        route->tr_id_ = pointId;
    }
    // One save covers the whole route. It is also reached when no location gave a row; the route
    // then comes back with its identifier unchanged.
    TableSupport::save(TableSupport::delegate());
    return route;
}

// Works on a single point: the route's locations_ are not looked at, and the coordinates come from
// the optional fields of the point itself.
std::shared_ptr<TripRouteData> TripRouteDataTable::update(const std::shared_ptr<TripRouteData>& point) {
    if (!point) return nullptr;
    auto ctx = TableSupport::delegateContext();
    NSFetchRequest request = TripRouteRecord::fetchRequest();
    request.predicate = textEquals("tr_id", point->tr_id_);
    auto rows = TableSupport::fetch(ctx, request);
    if (rows.empty()) return nullptr;
    // Only the first row with this identifier is written, even if there were more.
    const auto& row = rows.front();
    row->setValue("tr_id", textValue(point->tr_id_));
    row->setValue("t_id", textValue(point->t_id_));
    row->setValue("latitude", optionalValue(point->latitude_));
    row->setValue("longitude", optionalValue(point->longitude_));
    row->setValue("timestamp", optionalValue(point->timestamp_));
    TableSupport::save(TableSupport::delegate());
    return point;
}

TripRoutePoints TripRouteDataTable::getList(const std::string& tripId) {
    return readList(pointsOfTrip(tripId));
}

// The bound is included: for points at 10, 20 and 30 and a start of 20, those at 20 and 30 come
// back. A caller going on from the last point it has gets that point again.
TripRoutePoints TripRouteDataTable::getListFrom(const std::string& tripId, NSDate from) {
    NSFetchRequest request = pointsOfTrip(tripId);
    // The trip's and time's index finds them without reading the points before.
    request.predicate = NSPredicate::andPredicates(
        {request.predicate, NSPredicate::compare("timestamp", NSPredicate::Op::GreaterOrEqual, NSAttributeValue(from))});
    return readList(std::move(request));
}

namespace {
// Sets the order and the columns itself, so callers supply only the predicate. A missing context
// and a fetch without a result both end as an empty list, which a caller cannot tell from a trip
// without points.
TripRoutePoints readList(NSFetchRequest request) {
    std::int64_t start = ZVDateTimeUtils::ticks();
    request.sortDescriptors = {NSSortDescriptor{"timestamp", true}};
    // Must stay the same list that pointOfValues indexes.
    request.propertiesToFetch = kPointColumns;
    TripRoutePoints points;
    auto ctx = AppCentral::instance().getContext();
    if (auto rows = ctx ? ctx->executeValuesFetchRequest(request) : std::nullopt) {
        points.reserve(rows->size());
        for (const auto& values : *rows) points.push_back(pointOfValues(values));
    }
    pointsReadSoFar += points.size();
    TickCounter& counter = TickCounter::instance();
    counter.no_of_routes_ += points.size();
    counter.method_ticks_ += TickCounter::ticksSince(start);
    return points;
}
}  // namespace

std::uint64_t TripRouteDataTable::pointsRead() { return pointsReadSoFar; }

// Sets no sort order, reads a whole object per row, and adds nothing to pointsRead.
TripRoutePoints TripRouteDataTable::getAll() {
    return readPoints(TableSupport::fetch(TableSupport::delegateContext(), TripRouteRecord::fetchRequest()));
}

// Only the route's t_id_ counts here; its tr_id_ does not narrow the deletion to one point.
bool TripRouteDataTable::remove(const std::shared_ptr<TripRouteData>& route) {
    if (!route) return false;
    auto ctx = TableSupport::delegateContext();
    auto rows = TableSupport::fetch(ctx, pointsOfTrip(route->t_id_));
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}
