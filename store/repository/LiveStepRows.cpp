/*
 * Hands out stored rows from four kept slots: a slot is tested against the requested key, and only
 * a failed test costs a fetch, whose result replaces the slot. A fetch that finds nothing empties
 * the slot, so the next call looks again.
 */
#include "store/repository/LiveStepRows.h"

#include "store/AppCentral.h"
#include "store/Records.h"
#include "store/TableSupport.h"

namespace {
// A missing attribute reads as empty text, so such a row answers to an empty key.
bool answers(const std::shared_ptr<NSManagedObject>& row, const char* key, const std::string& value) {
    return row && !row->isDeleted() && row->stringValue(key).value_or(std::string()) == value;
}

// The first row in store order that the predicate matches, as the tables' own
// lookups give it.
std::shared_ptr<NSManagedObject> firstRow(NSFetchRequest request, std::shared_ptr<NSPredicate> predicate) {
    request.predicate = std::move(predicate);
    request.fetchLimit = 1;
    auto rows = TableSupport::fetch(AppCentral::instance().getContext(), request);
    return rows.empty() ? nullptr : rows.front();
}
}  // namespace

std::shared_ptr<NSManagedObject> LiveStepRows::trip(const std::string& tripId) {
    if (!answers(trip_, "t_id", tripId)) trip_ = firstRow(TripDataRecord::fetchRequest(), textEquals("t_id", tripId));
    return trip_;
}

std::shared_ptr<NSManagedObject> LiveStepRows::place(const std::string& placeId) {
    if (!answers(place_, "p_id", placeId))
        place_ = firstRow(PlaceDataRecord::fetchRequest(), textEquals("p_id", placeId));
    return place_;
}

std::shared_ptr<NSManagedObject> LiveStepRows::live(const std::string& tripId, const std::string& type) {
    // Any type but "first" lands in the second slot, which is why the type is tested along with
    // the trip.
    auto& kept = type == "first" ? first_ : second_;
    if (!answers(kept, "t_id", tripId) || !answers(kept, "type", type))
        kept = firstRow(LiveTripRecord::fetchRequest(),
                        NSPredicate::andPredicates({textEquals("t_id", tripId), textEquals("type", type)}));
    return kept;
}
