#include "store/tables/TripVehicleRelationTable.h"

#include "store/Records.h"

TripVehicleRelationTable::TripVehicleRelationTable() : SharedRequestTable(TripVehicleRelationRecord::entityName) {}

ManagedObjects TripVehicleRelationTable::rowsOfTrip(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return fetch();
}

void TripVehicleRelationTable::insert(const std::shared_ptr<TripVehicleRelation>& link) {
    if (!link || !ctx_) return;
    auto row = ctx_->insertNewObjectForEntityForName(TripVehicleRelationRecord::entityName);
    if (!row) return;
    row->setValue("t_id", textValue(link->t_id));
    row->setValue("v_id", textValue(link->v_id));
    save();
}

std::shared_ptr<TripVehicleRelation> TripVehicleRelationTable::get(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    if (rows.empty()) return nullptr;
    auto link = std::make_shared<TripVehicleRelation>();
    link->t_id = textOf(rows.front(), "t_id");
    link->v_id = textOf(rows.front(), "v_id");
    return link;
}

bool TripVehicleRelationTable::remove(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    if (rows.empty()) return false;
    ctx_->deleteObject(rows.front());
    save();
    return true;
}
