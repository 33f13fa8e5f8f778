/*
 * Moves places between PlaceData objects and their stored rows. One mapping, placeValues, supplies
 * the attributes for both new and changed rows, and readPlace does the reverse. Single lookups by
 * identifier go through the inherited request_ and replace its predicate, while the existence test
 * and the batch reads build their own requests and leave it alone. The instance methods that
 * change rows save before returning, but the static write leaves saving to its caller. Full reads
 * add their elapsed ticks to the shared TickCounter.
 */
#include "store/tables/PlaceDataTable.h"

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/TripRowValues.h"

namespace {
using trip_rows::optionalValue;

// The identifier is left out so that an update cannot change it; insert adds it separately. An
// attribute added here also needs a line in readPlace, or it would be stored but not read back.
NSManagedObject::AttributeValues placeValues(const PlaceData& place) {
    return {{"name", textValue(place.name_)},
            {"address", textValue(place.address_)},
            {"latitude", optionalValue(place.latitude_)},
            {"longitude", optionalValue(place.longitude_)}};
}

void writePlace(NSManagedObject& row, const PlaceData& place) { row.setValues(placeValues(place)); }

std::shared_ptr<PlaceData> readPlace(const std::shared_ptr<NSManagedObject>& row) {
    auto place = std::make_shared<PlaceData>();
    place->p_id_ = textOf(row, "p_id");
    place->name_ = textOf(row, "name");
    place->address_ = textOf(row, "address");
    place->latitude_ = row->decimalValue("latitude");
    place->longitude_ = row->decimalValue("longitude");
    return place;
}
}  // namespace

PlaceDataTable::PlaceDataTable() : SharedRequestTable(PlaceDataRecord::entityName) {}

// Takes the first row if several share the identifier, and returns null if there is none.
std::shared_ptr<NSManagedObject> PlaceDataTable::firstWithId(const std::string& placeId) {
    request_.predicate = textEquals("p_id", placeId);
    auto rows = fetch();
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<PlaceData> PlaceDataTable::insert(const std::shared_ptr<PlaceData>& place) {
    if (!place) return nullptr;
    const auto context = ctx();
    // The whole row in one statement, so a row the store refuses is refused here.
    const std::string placeId = RecordIdentifier::make("pdr-%@");
    auto values = placeValues(*place);
    values.insert(values.begin(), {"p_id", textValue(placeId)});
    // The context is tested first, so a missing one and a refused row end in the same report.
    if (!context || !context->insertNewObjectForEntityForName(PlaceDataRecord::entityName, values)) {
        TableSupport::reportRefusedRow("a place", context);
        return nullptr;
    }
    // The identifier is assigned only once the row exists, so a refused place keeps the p_id_ it
    // came with.
    place->p_id_ = placeId;
    save();
    return place;
}

bool PlaceDataTable::isExist(const std::string& placeId) {
    NSFetchRequest request = PlaceDataRecord::fetchRequest();
    request.predicate = textEquals("p_id", placeId);
    // One row is enough to answer the question, so the fetch stops there.
    request.fetchLimit = 1;
    return !TableSupport::fetch(ctx(), request).empty();
}

std::shared_ptr<PlaceData> PlaceDataTable::update(const std::shared_ptr<PlaceData>& place) {
    if (!place) return nullptr;
    auto row = firstWithId(place->p_id_);
    if (!row) return nullptr;
    writePlace(*row, *place);
    save();
    // The row is looked up again after the save, so the result shows what the store holds and is a
    // separate object from the one passed in.
    auto stored = firstWithId(place->p_id_);
    return stored ? readPlace(stored) : nullptr;
}

// Sets the attributes without saving, so a caller can combine this with other row changes and save
// once.
void PlaceDataTable::write(NSManagedObject& row, const PlaceData& place) { writePlace(row, place); }

bool PlaceDataTable::remove(const std::string& placeId) {
    request_.predicate = textEquals("p_id", placeId);
    auto rows = fetch();
    if (rows.empty()) return false;
    // Unlike update, which takes the first match, this deletes every row with the identifier.
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}

// Identifiers without a row are simply absent from the result: asking for three of which one is
// unknown gives two places. Match results by p_id_, not by position in placeIds.
std::vector<std::shared_ptr<PlaceData>> PlaceDataTable::getList(const std::vector<std::string>& placeIds) {
    std::int64_t start = ZVDateTimeUtils::ticks();
    NSFetchRequest request = PlaceDataRecord::fetchRequest();
    request.predicate = NSPredicate::in("p_id", placeIds);
    std::vector<std::shared_ptr<PlaceData>> places;
    for (const auto& row : TableSupport::fetch(ctx(), request)) places.push_back(readPlace(row));
    TickCounter::instance().place_ticks_ += TickCounter::ticksSince(start);
    return places;
}

std::vector<std::string> PlaceDataTable::idsWithoutAddress(const std::vector<std::string>& placeIds) {
    std::vector<std::string> ids;
    NSFetchRequest request = PlaceDataRecord::fetchRequest();
    request.predicate = NSPredicate::in("p_id", placeIds);
    // The order of this list fixes the indexes used below: 0 is the identifier, 1 the address, 2
    // the latitude and 3 the longitude. Change both together.
    request.propertiesToFetch = {"p_id", "address", "latitude", "longitude"};
    auto rows = ctx() ? ctx()->executeValuesFetchRequest(request) : std::nullopt;
    // A failed fetch or a missing context gives the same empty list as no match.
    if (!rows) return ids;
    for (const auto& row : *rows) {
        PlaceData place;
        // get_if yields null when the column holds another type or no value, and the field then
        // keeps its default.
        if (const auto* address = std::get_if<std::string>(&row[1])) place.address_ = *address;
        if (const auto* latitude = std::get_if<Decimal>(&row[2])) place.latitude_ = *latitude;
        if (const auto* longitude = std::get_if<Decimal>(&row[3])) place.longitude_ = *longitude;
        const auto* id = std::get_if<std::string>(&row[0]);
        // The temporary place is filled just far enough for isNull to judge its coordinates.
        if (id && place.address_.empty() && !place.isNull()) ids.push_back(*id);
    }
    return ids;
}

std::shared_ptr<PlaceData> PlaceDataTable::get(const std::string& placeId) {
    std::int64_t start = ZVDateTimeUtils::ticks();
    auto row = firstWithId(placeId);
    auto place = row ? readPlace(row) : nullptr;
    TickCounter::instance().place_ticks_ += TickCounter::ticksSince(start);
    return place;
}
