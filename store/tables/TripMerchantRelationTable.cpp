/*
 * Links trips to merchants through rows that hold the two identifiers. Tests and deletions of one
 * pair share rowsOfPair, and both ways of deleting end in removeRows, which saves. Single lookups
 * overwrite the predicate on the inherited request_, while the list for many trips uses its own
 * request.
 */
#include "store/tables/TripMerchantRelationTable.h"

#include "store/Records.h"

TripMerchantRelationTable::TripMerchantRelationTable()
    : SharedRequestTable(TripMerchantRelationRecord::entityName) {}

ManagedObjects TripMerchantRelationTable::rowsOfPair(const TripMerchantRelation& link) {
    request_.predicate = NSPredicate::andPredicates({textEquals("t_id", link.t_id_), textEquals("m_id", link.m_id_)});
    return fetch();
}

bool TripMerchantRelationTable::removeRows(const ManagedObjects& rows) {
    // Nothing is saved when there was nothing to delete.
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}

// Adds a row without looking for an existing one, so a caller wanting unique pairs must ask
// isExist first.
void TripMerchantRelationTable::insert(const std::shared_ptr<TripMerchantRelation>& link) {
    if (!link || !ctx()) return;
    auto row = ctx()->insertNewObjectForEntityForName(TripMerchantRelationRecord::entityName);
    if (!row) return;
    row->setValue("m_id", textValue(link->m_id_));
    row->setValue("t_id", textValue(link->t_id_));
    save();
}

void TripMerchantRelationTable::insertList(const TripMerchantRelationList& links) {
    // Each link is saved separately, so five links mean five saves; null links are passed over by
    // insert.
    for (const auto& link : links) insert(link);
}

bool TripMerchantRelationTable::isExist(const std::shared_ptr<TripMerchantRelation>& link) {
    // The null test comes first, as rowsOfPair needs a real link; a null link counts as not
    // stored.
    return link && !rowsOfPair(*link).empty();
}

namespace {
TripMerchantRelationList readLinks(const ManagedObjects& rows) {
    TripMerchantRelationList links;
    links.reserve(rows.size());
    for (const auto& row : rows) {
        auto link = std::make_shared<TripMerchantRelation>();
        link->t_id_ = textOf(row, "t_id");
        link->m_id_ = textOf(row, "m_id");
        links.push_back(std::move(link));
    }
    return links;
}
}  // namespace

TripMerchantRelationList TripMerchantRelationTable::getList(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return readLinks(fetch());
}

TripMerchantRelationList TripMerchantRelationTable::getList(const std::vector<std::string>& tripIds) {
    NSFetchRequest request = TripMerchantRelationRecord::fetchRequest();
    request.predicate = NSPredicate::in("t_id", tripIds);
    // A flat list covering all the trips, so callers group it by t_id_; a trip without links
    // leaves no entry.
    return readLinks(TableSupport::fetch(ctx(), request));
}

bool TripMerchantRelationTable::remove(const std::string& tripId) {
    request_.predicate = textEquals("t_id", tripId);
    return removeRows(fetch());
}

bool TripMerchantRelationTable::removeOne(const std::shared_ptr<TripMerchantRelation>& link) {
    // Only rows matching both identifiers go, so the trip's links to other merchants stay.
    return link && removeRows(rowsOfPair(*link));
}
