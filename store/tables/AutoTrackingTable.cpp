/*
 * Stores an on/off flag for each trip identifier as managed objects and hands the rows out as
 * separate AutoTrackingData values. The methods share one fetch request: rowsOfTrip narrows it to
 * a trip, and that predicate stays until another lookup or startFresh replaces it. Changes are set
 * on the rows and then saved.
 */
#include "store/tables/AutoTrackingTable.h"

#include "store/Records.h"

namespace {
std::shared_ptr<AutoTrackingData> readData(const std::shared_ptr<NSManagedObject>& row) {
    auto data = std::make_shared<AutoTrackingData>();
    data->t_id_ = textOf(row, "t_id");
    // A row without a stored flag reads as off.
    data->is_on_ = row->boolValue("is_on").value_or(false);
    return data;
}
}  // namespace

AutoTrackingTable::AutoTrackingTable() : SharedRequestTable(AutoTrackingRecord::entityName) {}

ManagedObjects AutoTrackingTable::rowsOfTrip(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return fetch();
}

void AutoTrackingTable::startFresh() { request_ = AutoTrackingRecord::fetchRequest(); }

std::shared_ptr<AutoTrackingData> AutoTrackingTable::insert(const std::shared_ptr<AutoTrackingData>& data) {
    if (!data || !ctx()) return nullptr;
    // No search for an existing row comes first, so a second insert for the same trip adds a
    // second row.
    auto row = ctx()->insertNewObjectForEntityForName(AutoTrackingRecord::entityName);
    if (!row) return nullptr;
    row->setValue("t_id", textValue(data->t_id_));
    row->setValue("is_on", data->is_on_);
    save();
    return data;
}

std::shared_ptr<AutoTrackingData> AutoTrackingTable::get(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    // With several rows for one trip, the first one fetched speaks for it.
    return rows.empty() ? nullptr : readData(rows.front());
}

bool AutoTrackingTable::remove(const std::shared_ptr<AutoTrackingData>& data) {
    if (!data) return false;
    auto rows = rowsOfTrip(data->t_id_);
    if (rows.empty()) return false;
    // All rows of the trip go, duplicates included, and one save covers them.
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}

bool AutoTrackingTable::isOn(const std::string& tripId) {
    auto rows = rowsOfTrip(tripId);
    // False means either that the trip is switched off or that it has no row.
    return !rows.empty() && rows.front()->boolValue("is_on").value_or(false);
}

std::shared_ptr<AutoTrackingData> AutoTrackingTable::getOn() {
    startFresh();
    // The flag is tested here and not in the request, so a missing value counts as off; the first
    // row that is on wins.
    for (const auto& row : fetch())
        if (row->boolValue("is_on").value_or(false)) return readData(row);
    return nullptr;
}

bool AutoTrackingTable::setOn(const std::shared_ptr<AutoTrackingData>& data) {
    if (!data) return false;
    startFresh();
    auto rows = fetch();
    // Switches one trip on and the rest off. With rows A, B and C and data for B, the flags become
    // false, true, false.
    for (const auto& row : rows) {
        // An empty trip identifier matches no row, as in every lookup.
        bool on = !data->t_id_.empty() && textOf(row, "t_id") == data->t_id_;
        row->setValue("is_on", on);
        save();
    }
    // The result says whether there were rows to write, not whether one matched: an unknown trip
    // turns all of them off and still gives true.
    return !rows.empty();
}

std::vector<std::shared_ptr<AutoTrackingData>> AutoTrackingTable::getAll() {
    startFresh();
    std::vector<std::shared_ptr<AutoTrackingData>> all;
    for (const auto& row : fetch()) all.push_back(readData(row));
    return all;
}

bool AutoTrackingTable::reset(const std::shared_ptr<AutoTrackingData>& data) {
    if (!data) return false;
    auto rows = rowsOfTrip(data->t_id_);
    if (rows.empty()) return false;
    // Only the first row of the trip is rewritten, and a trip without a row is not added.
    rows.front()->setValue("t_id", textValue(data->t_id_));
    rows.front()->setValue("is_on", data->is_on_);
    save();
    return true;
}

bool AutoTrackingTable::resetAll() {
    auto rows = fetch();
    for (const auto& row : rows) {
        row->setValue("is_on", false);
        save();
    }
    return !rows.empty();
}
