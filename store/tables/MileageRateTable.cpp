/*
 * Stores mileage rates as one row per mileage type and period, and gathers such rows into cards
 * that map each type to its rate. A lookup puts its predicate on the inherited request_, fetches
 * the rows and passes them to buildCard, which folds them into one card. Writes go the other way:
 * attributes are set on rows, then save is called. Because request_ is shared, every lookup
 * replaces the predicate of the one before it, while the earliest start date is sought with a
 * separate request.
 */
#include "store/tables/MileageRateTable.h"

#include "platform/foundation/StringFormat.h"
#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/logging/FileLogger.h"
#include "store/tables/CatalogRowValues.h"

namespace {
using Op = NSPredicate::Op;
using catalog_rows::optionalValue;

// Identifier and dates of the first row, the rate of every row by type. A row
// without a type or a rate has nothing to contribute.
std::shared_ptr<MileageRateCardData> buildCard(const ManagedObjects& rows) {
    // This check must come before the front() calls below, which need at least one row. It is also
    // how get and getRecord come to return null when no period covers the date.
    if (rows.empty()) return nullptr;
    auto card = std::make_shared<MileageRateCardData>();
    card->id_ = textOf(rows.front(), "mr_id");
    card->startDate_ = rows.front()->dateValue("start_date");
    card->endDate_ = rows.front()->dateValue("end_date");
    for (const auto& row : rows) {
        auto type = textOf(row, "mile_type");
        auto rate = row->decimalValue("cost_per_mile");
        // The test on rate asks whether a value is present, so a stored rate of zero is kept. When
        // periods overlap, the last row wins: a type read first with 0.50 and then with 0.60 ends
        // up at 0.60.
        if (!type.empty() && rate) card->mileageDict_.insert_or_assign(type, *rate);
    }
    return card;
}

std::shared_ptr<MileageRecordData> readRecord(const std::shared_ptr<NSManagedObject>& row) {
    auto record = std::make_shared<MileageRecordData>();
    record->mr_id_ = textOf(row, "mr_id");
    record->start_date_ = row->dateValue("start_date");
    record->end_date_ = row->dateValue("end_date");
    record->mile_type_ = textOf(row, "mile_type");
    record->cost_per_mile_ = row->decimalValue("cost_per_mile");
    return record;
}
}  // namespace

MileageRateTable::MileageRateTable() : SharedRequestTable(MileageRateRecord::entityName) {}

// Returns the managed rows themselves, so callers can change or delete them and then save.
ManagedObjects MileageRateTable::fetchWithId(const std::string& rowId) {
    request_.predicate = textEquals("mr_id", rowId);
    return fetch();
}

// A null mileType leaves the type out of the predicate; any other pointer adds the condition, even
// for an empty string. The comparison is by instant: a period ending 31 March 00:00 covers that
// moment but not 31 March 00:01.
ManagedObjects MileageRateTable::fetchCovering(NSDate date, const std::string* mileType) {
    std::vector<std::shared_ptr<NSPredicate>> parts{
        NSPredicate::compare("start_date", Op::LessOrEqual, NSAttributeValue(date)),
        NSPredicate::compare("end_date", Op::GreaterOrEqual, NSAttributeValue(date))};
    if (mileType) parts.push_back(textEquals("mile_type", *mileType));
    request_.predicate = NSPredicate::andPredicates(std::move(parts));
    return fetch();
}

bool MileageRateTable::isExist(NSDate date) { return !fetchCovering(date, nullptr).empty(); }

std::shared_ptr<MileageRateCardData> MileageRateTable::get(NSDate date) {
    return buildCard(fetchCovering(date, nullptr));
}

std::shared_ptr<MileageRateCardData> MileageRateTable::getRecord(NSDate date, const std::string& mileType) {
    return buildCard(fetchCovering(date, &mileType));
}

OptDate MileageRateTable::firstStartDate() {
    // A request of its own, as the shared one keeps no sort. Rows without a
    // date sort first; a store holds a few dozen rate rows.
    NSFetchRequest request;
    request.entityName = MileageRateRecord::entityName;
    request.sortDescriptors = {NSSortDescriptor{"start_date", true}};
    // With the ascending sort, the first row that has a date holds the earliest one. For starts of
    // none, none, 1 March, 1 June, the loop passes two rows and returns 1 March.
    for (const auto& row : TableSupport::fetch(ctx(), request))
        if (auto start = row->dateValue("start_date")) return start;
    return std::nullopt;
}

std::shared_ptr<MileageRateCardData> MileageRateTable::insertCard(const std::shared_ptr<MileageRateCardData>& card) {
    if (!card || !card->startDate_ || !card->endDate_) return nullptr;
    // Every rate goes through insert, which makes its own identifier and saves, so a card with
    // three types causes three rows and three saves. The card's id_ is not touched here.
    for (const auto& [type, rate] : card->mileageDict_) {
        auto record = std::make_shared<MileageRecordData>();
        record->start_date_ = card->startDate_;
        record->end_date_ = card->endDate_;
        record->mile_type_ = type;
        record->cost_per_mile_ = rate;
        insert(record);
    }
    return card;
}

std::shared_ptr<MileageRecordData> MileageRateTable::insert(const std::shared_ptr<MileageRecordData>& record) {
    if (!record || !record->start_date_ || !record->end_date_ || !ctx()) return nullptr;
    auto row = ctx()->insertNewObjectForEntityForName(MileageRateRecord::entityName);
    if (!row) return nullptr;
    row->setValue("mr_id", RecordIdentifier::make("mrr-%@"));
    row->setValue("start_date", optionalValue(record->start_date_));
    row->setValue("end_date", optionalValue(record->end_date_));
    row->setValue("mile_type", textValue(record->mile_type_));
    row->setValue("cost_per_mile", optionalValue(record->cost_per_mile_));
    save();
    // Reading the row back gives the caller the identifier made above, which the passed record
    // does not receive.
    return readRecord(row);
}

// Only the rate is written; dates and type in the record are ignored. An unknown identifier ends
// the call without a save.
void MileageRateTable::updateRecord(const std::shared_ptr<MileageRecordData>& record) {
    if (!record || !record->cost_per_mile_) return;
    auto rows = fetchWithId(record->mr_id_);
    if (rows.empty()) return;
    rows.front()->setValue("cost_per_mile", *record->cost_per_mile_);
    save();
}

std::shared_ptr<MileageRateCardData> MileageRateTable::update(const std::shared_ptr<MileageRateCardData>& card) {
    if (!card) return nullptr;
    auto identified = fetchWithId(card->id_);
    if (identified.empty()) return nullptr;
    // The stored period has to be read before the loop below overwrites it, and it, not the card's
    // dates, must select the rows. If a card moves its end from 30 June to 31 December, its rows
    // are still found under 30 June.
    auto start = identified.front()->dateValue("start_date");
    auto end = identified.front()->dateValue("end_date");
    // The card's rows are those sharing the identified row's period.
    request_.predicate = NSPredicate::andPredicates(
        {NSPredicate::equals("start_date", start), NSPredicate::equals("end_date", end)});
    auto rows = fetch();
    if (rows.empty()) rows = identified;  // a row without a period is a card of its own
    for (const auto& row : rows) {
        if (card->startDate_) row->setValue("start_date", *card->startDate_);
        if (card->endDate_) row->setValue("end_date", *card->endDate_);
        // Only existing rows are visited, so a type that the card holds but no row has is not
        // added. A row whose type the card lacks still takes the new dates and keeps its rate.
        auto rate = card->mileageDict_.find(textOf(row, "mile_type"));
        if (rate != card->mileageDict_.end()) row->setValue("cost_per_mile", rate->second);
    }
    save();
    // The fallback to identified means rows has at least one element here, so buildCard returns a
    // card and not null.
    auto updated = buildCard(rows);
    // The card built above has the identifier of the first row fetched, which may belong to
    // another type of the same period. Putting back the caller's identifier keeps it the same
    // across updates.
    updated->id_ = card->id_;
    return updated;
}

bool MileageRateTable::remove(const std::shared_ptr<MileageRateCardData>& card) {
    auto rows = fetchWithId(card ? card->id_ : std::string());
    if (rows.empty()) {
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Error in remove fetch for MileageRateCard: %@", "(null)"));
        return false;
    }
    // Deletion goes by identifier alone, and one save covers all deleted rows.
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}
