/*
 * Stores, finds and deletes the rows that link a trip to a vehicle. Lookups for one trip set the
 * predicate on the inherited request and fetch at once, so whatever an earlier call left there
 * does not matter.
 */
#include "store/tables/TripVehicleRelationTable.h"

#include "store/Records.h"

TripVehicleRelationTable::TripVehicleRelationTable() : SharedRequestTable(TripVehicleRelationRecord::entityName) {}

ManagedObjects TripVehicleRelationTable::rowsOfTrip(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return fetch();
}

// Does not look for an existing link: a second insert for a trip adds a second row. A null link or
// a missing context ends the call with nothing written.
void TripVehicleRelationTable::insert(const std::shared_ptr<TripVehicleRelation>& link) {
    if (!link || !ctx()) return;
    auto row = ctx()->insertNewObjectForEntityForName(TripVehicleRelationRecord::entityName);
    if (!row) return;
    row->setValue("t_id", textValue(link->t_id));
    row->setValue("v_id", textValue(link->v_id));
    save();
}

namespace {
std::shared_ptr<TripVehicleRelation> readLink(const std::shared_ptr<NSManagedObject>& row) {
    auto link = std::make_shared<TripVehicleRelation>();
    link->t_id = textOf(row, "t_id");
    link->v_id = textOf(row, "v_id");
    return link;
}
}  // namespace

std::shared_ptr<TripVehicleRelation> TripVehicleRelationTable::get(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    return rows.empty() ? nullptr : readLink(rows.front());
}

// A trip without a link adds no entry, so match the results by t_id and not by position in
// tripIds.
std::vector<std::shared_ptr<TripVehicleRelation>> TripVehicleRelationTable::getList(
    const std::vector<std::string>& tripIds) {
    NSFetchRequest request = TripVehicleRelationRecord::fetchRequest();
    request.predicate = NSPredicate::in("t_id", tripIds);
    std::vector<std::shared_ptr<TripVehicleRelation>> links;
    for (const auto& row : TableSupport::fetch(ctx(), request)) links.push_back(readLink(row));
    return links;
}

// If a trip had two rows, one call would leave the other for get to find.
bool TripVehicleRelationTable::remove(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    if (rows.empty()) return false;
    ctx()->deleteObject(rows.front());
    save();
    return true;
}
