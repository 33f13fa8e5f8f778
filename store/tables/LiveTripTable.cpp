/*
 * Keeps a trip's two latest live summaries in rows told apart by the types "first" and "second".
 * updateMeters fetches both rows and hands them to moveOn, which shifts the older values along and
 * stores the new summary. Neither creates rows, so both must have been added through insert before
 * a shift can take full effect. Reads return copies, except getRecords, which returns the managed
 * row itself.
 */
#include "store/tables/LiveTripTable.h"

#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/tables/TripRowValues.h"

namespace {
using trip_rows::optionalValue;

// The type is a separate argument so that moveOn can write "second" whatever summary.type_ holds.
// insert and update pass the summary's own type.
void writeSummary(NSManagedObject& row, const MainViewData& summary, const std::string& type) {
    row.setValues({{"t_id", textValue(summary.t_id_)},
                   {"meters", optionalValue(summary.meters_)},
                   {"timeStamp", optionalValue(summary.timeStamp_)},
                   {"latitude", optionalValue(summary.latitude_)},
                   {"longitude", optionalValue(summary.longitude_)},
                   {"type", textValue(type)}});
}

std::shared_ptr<MainViewData> readSummary(const std::shared_ptr<NSManagedObject>& row) {
    auto summary = std::make_shared<MainViewData>();
    summary->t_id_ = textOf(row, "t_id");
    summary->meters_ = row->decimalValue("meters");
    summary->latitude_ = row->decimalValue("latitude");
    summary->longitude_ = row->decimalValue("longitude");
    summary->timeStamp_ = row->dateValue("timeStamp");
    summary->type_ = textOf(row, "type");
    return summary;
}

NSFetchRequest rowsOf(const std::string& tripId, const std::string& type) {
    NSFetchRequest request = LiveTripRecord::fetchRequest();
    request.predicate = NSPredicate::andPredicates({textEquals("t_id", tripId), textEquals("type", type)});
    return request;
}

void saveStore() { TableSupport::save(TableSupport::delegate()); }
}  // namespace

std::shared_ptr<MainViewData> LiveTripTable::insert(const std::shared_ptr<MainViewData>& summary) {
    if (!summary) return nullptr;
    auto ctx = TableSupport::delegateContext();
    // A missing context and a failed insertion both end as a null row, so the single check below
    // covers both.
    auto row = ctx ? ctx->insertNewObjectForEntityForName(LiveTripRecord::entityName) : nullptr;
    if (!row) return nullptr;
    writeSummary(*row, *summary, summary->type_);
    saveStore();
    return summary;
}

void LiveTripTable::updateMeters(const std::shared_ptr<MainViewData>& summary) {
    if (!summary) return;
    // Both rows are fetched before either is changed, so moveOn still sees the old "second"
    // values.
    auto first = getRecords(summary->t_id_, "first");
    auto second = getRecords(summary->t_id_, "second");
    moveOn(first.get(), second.get(), *summary);
}

// Works on raw pointers that may be null and does not keep them; the caller must hold the rows for
// the length of the call.
void LiveTripTable::moveOn(NSManagedObject* first, NSManagedObject* second, const MainViewData& summary) {
    if (first && second) {
        // Has to run before the "second" row is overwritten, or its old values would be lost. With
        // 100 meters in "first", 250 in "second" and a summary of 400, the rows end as 250 and
        // 400. The type is set, not copied, since copying it would leave the trip with two
        // "second" rows.
        first->setValues({{"t_id", second->valueForKey("t_id")},
                          {"meters", second->valueForKey("meters")},
                          {"timeStamp", second->valueForKey("timeStamp")},
                          {"longitude", second->valueForKey("longitude")},
                          {"latitude", second->valueForKey("latitude")},
                          {"type", NSAttributeValue(std::string("first"))}});
        saveStore();
    }
    // With no "first" row the new summary is still stored, but the old "second" values are not
    // kept. With no "second" row nothing changes at all.
    if (second) {
        writeSummary(*second, summary, "second");
        saveStore();
    }
}

// The request has no sort order, so if several rows share the trip and type, which one is returned
// is not fixed.
std::shared_ptr<NSManagedObject> LiveTripTable::getRecords(const std::string& tripId, const std::string& type) {
    auto rows = TableSupport::fetch(TableSupport::delegateContext(), rowsOf(tripId, type));
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<MainViewData> LiveTripTable::get(const std::string& tripId, const std::string& type) {
    auto row = getRecords(tripId, type);
    return row ? readSummary(row) : nullptr;
}

std::shared_ptr<MainViewData> LiveTripTable::update(const std::shared_ptr<MainViewData>& summary) {
    if (!summary) return nullptr;
    NSFetchRequest request = LiveTripRecord::fetchRequest();
    request.predicate = textEquals("t_id", summary->t_id_);
    // Descending time puts the newest row in front. The search ignores the type, so that row also
    // takes over the type the summary carries.
    request.sortDescriptors = {NSSortDescriptor{"timeStamp", false}};
    auto rows = TableSupport::fetch(TableSupport::delegateContext(), request);
    if (rows.empty()) return nullptr;
    writeSummary(*rows.front(), *summary, summary->type_);
    saveStore();
    // Reads the row object just written, without a second fetch.
    return readSummary(rows.front());
}

bool LiveTripTable::remove(const std::shared_ptr<MainViewData>& summary) {
    if (!summary) return false;
    auto ctx = TableSupport::delegateContext();
    // The summary's type_ takes part in the match, so the trip's row of the other type stays.
    // Removing a whole trip takes one call for each type.
    auto rows = TableSupport::fetch(ctx, rowsOf(summary->t_id_, summary->type_));
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx->deleteObject(row);
    saveStore();
    return true;
}

std::vector<std::shared_ptr<MainViewData>> LiveTripTable::getAll() {
    std::vector<std::shared_ptr<MainViewData>> summaries;
    for (const auto& row : TableSupport::fetch(TableSupport::delegateContext(), LiveTripRecord::fetchRequest()))
        summaries.push_back(readSummary(row));
    return summaries;
}
