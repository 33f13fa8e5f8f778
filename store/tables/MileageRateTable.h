#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "store/CatalogRecords.h"
#include "store/LocationRecords.h"
#include "store/TableSupport.h"

// The rows of the rate cards. A card is the set of rows sharing one start and
// one end date, one row per mileage type. One fetch request lives as long as
// the table object, and each lookup leaves its predicate on it.
class MileageRateTable : public SharedRequestTable {
public:
    MileageRateTable();

    // Whether some row's period covers the instant (both ends included).
    bool isExist(NSDate date);
    // The card covering the instant: identifier and dates of the first covering
    // row, the rates of all of them (a later row of a type replaces an earlier).
    std::shared_ptr<MileageRateCardData> get(NSDate date);
    // The same, from the covering rows of one mileage type; the card's
    // identifier is then that type's row.
    std::shared_ptr<MileageRateCardData> getRecord(NSDate date, const std::string& mileType);
    // The earliest start date of any row; nothing when no row has one.
    OptDate firstStartDate();

    // One row per rate of the card, each with the card's dates and a new
    // identifier; the card itself. A card without both dates is refused
    // (nothing), since its rows could never be found.
    std::shared_ptr<MileageRateCardData> insertCard(const std::shared_ptr<MileageRateCardData>& card);
    // A new row with a new "mrr-" identifier (the given record keeps its own);
    // a copy of the stored row, or nothing when refused as above.
    std::shared_ptr<MileageRecordData> insert(const std::shared_ptr<MileageRecordData>& record);
    // Writes the record's rate into the row with the record's identifier. A
    // record without a rate changes nothing.
    void updateRecord(const std::shared_ptr<MileageRecordData>& record);
    // Writes the card's dates and its rates into the rows of the card whose
    // identifier it carries; types the card does not hold keep their rows. The
    // card read back, or nothing when no row has the identifier.
    std::shared_ptr<MileageRateCardData> update(const std::shared_ptr<MileageRateCardData>& card);
    // Deletes the row with the card's identifier; false (logged) when none has it.
    bool remove(const std::shared_ptr<MileageRateCardData>& card);

private:
    ManagedObjects fetchWithId(const std::string& rowId);
    ManagedObjects fetchCovering(NSDate date, const std::string* mileType);
};
