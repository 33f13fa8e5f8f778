/*
 * Checks how a mileage rate card is split into rows and put together again. insertCard writes one
 * row per mileage type, all with the card's dates, and get gathers the rows whose period covers a
 * date into one card. Single rows are reached through getRecord, insert and updateRecord. Because
 * a card exists only as its rows, the tests look at the rows themselves as well as at the rebuilt
 * card.
 */
#include "store/tables/MileageRateTable.h"

#include <set>

#include "platform/foundation/SystemLog.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/store/tables/CatalogTableTest.h"

namespace {
// Cards are dated at midnight GMT of their first and last day.
NSDate gmtDay(int year, int month, int day) { return ZVDateTimeUtils::dateWithYear(year, month, day); }

// Covers 1 January to 31 December of one year. The card has no identifier, since those belong to
// the stored rows.
std::shared_ptr<MileageRateCardData> yearCard(int year, std::map<std::string, Decimal> rates) {
    auto card = std::make_shared<MileageRateCardData>();
    card->startDate_ = gmtDay(year, 1, 1);
    card->endDate_ = gmtDay(year, 12, 31);
    card->mileageDict_ = std::move(rates);
    return card;
}

// Dereferences the parsed value directly, so the text must be a valid decimal.
Decimal rate(const char* text) { return *Decimal::fromString(text); }

class MileageRateTableTest : public CatalogTableTest {
protected:
    // Fetches the rows without going through the table under test, so its own filtering and
    // merging cannot affect what is seen.
    std::vector<std::shared_ptr<NSManagedObject>> rows() {
        return TableSupport::fetch(context(), MileageRateRecord::fetchRequest());
    }
};

TEST_F(MileageRateTableTest, InsertCardStoresOneRowPerTypeWithTheCardsDates) {
    auto card = yearCard(2023, {{"Business", rate("0.655")}, {"Medical", rate("0.22")},
                                {"Charity", rate("0.14")}, {"Personal", rate("0.00")}});
    ASSERT_EQ(MileageRateTable().insertCard(card), card);
    auto stored = rows();
    ASSERT_EQ(stored.size(), 4u);
    // A set drops duplicates, so a size of 4 after four rows proves that each row has its own
    // identifier.
    std::set<std::string> ids;
    std::map<std::string, Decimal> rates;
    for (const auto& row : stored) {
        auto id = textOf(row, "mr_id");
        expectIdentifier(id, "mrr-");
        ids.insert(id);
        EXPECT_EQ(row->dateValue("start_date"), gmtDay(2023, 1, 1));
        EXPECT_EQ(row->dateValue("end_date"), gmtDay(2023, 12, 31));
        // A type stored twice would be kept once here, leaving fewer than four entries and failing
        // the comparison with the card.
        rates.emplace(textOf(row, "mile_type"), *row->decimalValue("cost_per_mile"));
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(rates, card->mileageDict_);
    // Four rows received four identifiers, and none of them is written back to the card.
    EXPECT_TRUE(card->id_.empty());
}

TEST_F(MileageRateTableTest, GetGathersTheCoveringRowsIntoOneCard) {
    MileageRateTable table;
    table.insertCard(yearCard(2022, {{"Business", rate("0.585")}, {"Medical", rate("0.18")}}));
    table.insertCard(yearCard(2023, {{"Business", rate("0.655")}}));

    // One in the morning GMT on 4 July lies inside the 2022 period and outside that of 2023, so
    // only the two 2022 rows are gathered.
    auto card = table.get(gmtDay(2022, 7, 4).dateByAddingTimeInterval(3600));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->startDate_, gmtDay(2022, 1, 1));
    EXPECT_EQ(card->endDate_, gmtDay(2022, 12, 31));
    EXPECT_EQ(card->mileageDict_, (std::map<std::string, Decimal>{{"Business", rate("0.585")}, {"Medical", rate("0.18")}}));
    // The rebuilt card takes its identifier from one row, the first, even though it stands for
    // several.
    EXPECT_EQ(card->id_, textOf(rows().front(), "mr_id"));

    // Both ends are included as stored instants; a moment after the end date is not covered.
    EXPECT_TRUE(table.get(gmtDay(2022, 1, 1)));
    EXPECT_TRUE(table.isExist(gmtDay(2022, 12, 31)));
    EXPECT_EQ(table.get(gmtDay(2023, 12, 31))->mileageDict_.size(), 1u);
    // The end date is midnight at the start of 31 December, so one second later that day already
    // has no card.
    EXPECT_FALSE(table.get(gmtDay(2023, 12, 31).dateByAddingTimeInterval(1)));
    EXPECT_FALSE(table.isExist(gmtDay(2021, 12, 31)));
}

TEST_F(MileageRateTableTest, OverlappingCardsMixTheirRowsLaterRowsWinning) {
    MileageRateTable table;
    table.insertCard(yearCard(2022, {{"Business", rate("0.585")}, {"Medical", rate("0.18")}}));
    auto overlap = yearCard(2022, {{"Business", rate("0.6")}});
    // The second card now runs from 1 June, so 1 July is covered by both cards and three rows are
    // gathered.
    overlap->startDate_ = gmtDay(2022, 6, 1);
    table.insertCard(overlap);
    auto card = table.get(gmtDay(2022, 7, 1));
    ASSERT_TRUE(card);
    // The start date comes from the earlier card's rows. Business is read as 0.585 and then
    // replaced by the later row's 0.6, while Medical has a single row and stays at 0.18.
    EXPECT_EQ(card->startDate_, gmtDay(2022, 1, 1));
    EXPECT_EQ(card->mileageDict_.at("Business"), rate("0.6"));
    EXPECT_EQ(card->mileageDict_.at("Medical"), rate("0.18"));
}

TEST_F(MileageRateTableTest, GetRecordIsTheTypesRowAndUpdateRecordChangesOnlyItsRate) {
    MileageRateTable table;
    table.insertCard(yearCard(2023, {{"Business", rate("0.655")}, {"Medical", rate("0.22")}}));
    // The result is a card with a single entry, and its identifier is that of the Medical row,
    // which is what updateRecord needs below.
    auto medical = table.getRecord(gmtDay(2023, 3, 1), "Medical");
    ASSERT_TRUE(medical);
    EXPECT_EQ(medical->mileageDict_, (std::map<std::string, Decimal>{{"Medical", rate("0.22")}}));
    // The type is compared with its case, so "medical" finds nothing even on a covered date.
    EXPECT_FALSE(table.getRecord(gmtDay(2023, 3, 1), "medical"));
    EXPECT_FALSE(table.getRecord(gmtDay(2024, 3, 1), "Medical"));

    auto record = std::make_shared<MileageRecordData>();
    // The row is found by this identifier alone. The type and start date set below contradict the
    // stored row, to show that they are neither used for matching nor written.
    record->mr_id_ = medical->id_;
    record->mile_type_ = "Business";  // only the rate is written
    record->start_date_ = gmtDay(2000, 1, 1);
    record->cost_per_mile_ = rate("0.3");
    leavePendingChange();
    table.updateRecord(record);
    EXPECT_TRUE(savedSincePendingChange());

    auto card = MileageRateTable().get(gmtDay(2023, 3, 1));
    // Medical goes from 0.22 to 0.3 and Business keeps 0.655, although the record named Business
    // as its type.
    EXPECT_EQ(card->mileageDict_, (std::map<std::string, Decimal>{{"Business", rate("0.655")}, {"Medical", rate("0.3")}}));
    EXPECT_EQ(card->startDate_, gmtDay(2023, 1, 1));
}

TEST_F(MileageRateTableTest, UpdateRecordWithoutARateOrAMatchingRowWritesNothing) {
    MileageRateTable table;
    table.insertCard(yearCard(2023, {{"Medical", rate("0.22")}}));
    auto medical = table.getRecord(gmtDay(2023, 3, 1), "Medical");
    // The three records each lack something different: this one has a valid identifier but no
    // rate, the next an identifier that no row has, and the last no identifier at all. An empty
    // identifier must not match any row, or the rate 9 would be written.
    auto noRate = std::make_shared<MileageRecordData>();
    noRate->mr_id_ = medical->id_;
    auto unknown = std::make_shared<MileageRecordData>();
    unknown->mr_id_ = "mrr-unknown";
    unknown->cost_per_mile_ = rate("9");
    auto noId = std::make_shared<MileageRecordData>();
    noId->cost_per_mile_ = rate("9");
    leavePendingChange();
    table.updateRecord(noRate);
    table.updateRecord(unknown);
    table.updateRecord(noId);
    table.updateRecord(nullptr);
    EXPECT_FALSE(savedSincePendingChange());
    EXPECT_EQ(table.get(gmtDay(2023, 3, 1))->mileageDict_.at("Medical"), rate("0.22"));
}

TEST_F(MileageRateTableTest, InsertStoresANewRowAndLeavesTheRecordAsItWas) {
    auto record = std::make_shared<MileageRecordData>();
    record->start_date_ = gmtDay(2023, 1, 1);
    record->end_date_ = gmtDay(2023, 12, 31);
    record->mile_type_ = "Charity";
    record->cost_per_mile_ = rate("0.14");
    auto stored = MileageRateTable().insert(record);
    ASSERT_TRUE(stored);
    // Unlike insertCard, which returns its argument, insert returns a new object that carries the
    // identifier and leaves the caller's record without one.
    EXPECT_NE(stored, record);
    expectIdentifier(stored->mr_id_, "mrr-");
    EXPECT_EQ(record->mr_id_, "");
    EXPECT_EQ(stored->mile_type_, "Charity");
    EXPECT_EQ(stored->cost_per_mile_, rate("0.14"));
    EXPECT_EQ(MileageRateTable().getRecord(gmtDay(2023, 5, 5), "Charity")->id_, stored->mr_id_);
}

TEST_F(MileageRateTableTest, ACardWithoutItsPeriodIsRefused) {
    auto card = yearCard(2023, {{"Business", rate("0.655")}});
    // Both dates are needed, because rows are found by the period they cover. The card is refused
    // before any of its rows is created.
    card->endDate_.reset();
    leavePendingChange();
    EXPECT_FALSE(MileageRateTable().insertCard(card));
    EXPECT_FALSE(savedSincePendingChange());
    // The pending row left above is of a different entity, so it does not count here.
    EXPECT_TRUE(rows().empty());
}

TEST_F(MileageRateTableTest, UpdateWritesTheCardsRatesIntoItsRows) {
    MileageRateTable table;
    table.insertCard(yearCard(2023, {{"Business", rate("0.655")}, {"Medical", rate("0.22")}}));
    table.insertCard(yearCard(2022, {{"Business", rate("0.585")}}));
    auto card = table.get(gmtDay(2023, 3, 1));
    // Leaves out Business and adds Moped, which has no row. Update changes only the rates that
    // have a row: Business stays at 0.655, Medical becomes 0.25 and Moped is dropped, so the count
    // remains three.
    card->mileageDict_ = {{"Medical", rate("0.25")}, {"Moped", rate("0.1")}};
    auto updated = table.update(card);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->id_, card->id_);
    EXPECT_EQ(updated->mileageDict_,
              (std::map<std::string, Decimal>{{"Business", rate("0.655")}, {"Medical", rate("0.25")}}));
    EXPECT_EQ(rows().size(), 3u);
    // The 2022 card also has a Business row, which must not be touched by an update of the 2023
    // card.
    EXPECT_EQ(table.get(gmtDay(2022, 3, 1))->mileageDict_.at("Business"), rate("0.585"));

    // Has the same dates as a stored card but an unknown identifier, so a matching period alone is
    // not enough for an update.
    auto stranger = yearCard(2023, {});
    stranger->id_ = "mrr-unknown";
    EXPECT_FALSE(table.update(stranger));
}

TEST_F(MileageRateTableTest, RemoveDeletesTheIdentifiedRowAndLogsWhenThereIsNone) {
    MileageRateTable table;
    table.insertCard(yearCard(2023, {{"Business", rate("0.655")}, {"Medical", rate("0.22")}}));
    auto card = table.get(gmtDay(2023, 3, 1));
    EXPECT_TRUE(table.remove(card));
    // A card carries the identifier of one row, so removing it deletes that row and leaves the
    // other type in place.
    EXPECT_EQ(rows().size(), 1u);

    SystemLog::startCapture();
    leavePendingChange();
    // The card still holds the identifier of the deleted row, so this call finds nothing, saves
    // nothing and logs one line.
    EXPECT_FALSE(table.remove(card));
    SystemLog::stopCapture();
    EXPECT_FALSE(savedSincePendingChange());
    EXPECT_EQ(SystemLog::captured(), (std::vector<std::string>{"Error in remove fetch for MileageRateCard: (null)"}));
}

TEST_F(MileageRateTableTest, EmptyStoreHasNoCard) {
    EXPECT_FALSE(MileageRateTable().get(gmtDay(2023, 3, 1)));
    EXPECT_FALSE(MileageRateTable().isExist(gmtDay(2023, 3, 1)));
}
}  // namespace
