/*
 * Checks the storage of trip expenses, where a row is addressed by its own identifier together
 * with its trip's. Insert assigns the expense identifier, and get, update and remove give nothing
 * or false when no row fits. Listings run from the newest date to the oldest, for one trip or for
 * all trips. Most checks use a new table for each call and read the values back from the store.
 */
#include "store/tables/ExpenseDataTable.h"

#include "store/ZVDateTimeUtils.h"
#include "tests/store/tables/CatalogTableTest.h"

namespace {
using ExpenseDataTableTest = CatalogTableTest;

// Fills each field except the identifier, which insert assigns. Tests vary only trip, amount and
// date, and the amount is given as text to keep it an exact decimal.
std::shared_ptr<ExpenseData> expense(const std::string& tripId, const char* amount, NSDate date) {
    auto e = std::make_shared<ExpenseData>();
    e->trip_id_ = tripId;
    e->amount_ = Decimal::fromString(amount);
    e->categoryName_ = "Parking";
    e->iconIndex_ = 13;
    e->date_ = date;
    e->imageReceiptName_ = "receipt-1.png";
    return e;
}

// All dates fall in March 2024, so a larger day number means a newer expense.
NSDate day(int d) { return ZVDateTimeUtils::dateWithYear(2024, 3, d); }

std::vector<std::string> amountsOf(const ExpenseList& list) {
    std::vector<std::string> amounts;
    // An expense without an amount shows as "-", which keeps the list the same length instead of
    // dereferencing an empty optional.
    for (const auto& e : list) amounts.push_back(e->amount_ ? e->amount_->stringValue() : "-");
    return amounts;
}

TEST_F(ExpenseDataTableTest, InsertGivesEachStoreANewIdentifierAndKeepsEveryField) {
    auto e = expense("tdr-1", "12.34", day(3));
    ASSERT_EQ(ExpenseDataTable().insert(e), e);
    // Storing the same object again overwrites its identifier, so the first one is kept for the
    // comparison.
    std::string first = e->e_id_;
    ExpenseDataTable().insert(e);
    expectIdentifier(e->e_id_, "edr-");
    EXPECT_NE(e->e_id_, first);
    EXPECT_EQ(rowCount(ExpenseDataRecord::entityName), 2u);

    auto read = ExpenseDataTable().get(e->e_id_, "tdr-1");
    ASSERT_TRUE(read);
    EXPECT_NE(read, e);
    EXPECT_EQ(read->e_id_, e->e_id_);
    EXPECT_EQ(read->trip_id_, "tdr-1");
    EXPECT_EQ(read->amount_, Decimal::fromString("12.34"));
    EXPECT_EQ(read->categoryName_, "Parking");
    EXPECT_EQ(read->iconIndex_, 13);
    EXPECT_EQ(read->date_, day(3));
    EXPECT_EQ(read->imageReceiptName_, "receipt-1.png");
}

TEST_F(ExpenseDataTableTest, ListsATripsExpensesNewestFirst) {
    ExpenseDataTable table;
    table.insert(expense("tdr-1", "1", day(2)));
    // This expense has the newest date of all, so it must lead getAll and yet stay out of the list
    // for tdr-1.
    table.insert(expense("tdr-2", "9", day(9)));
    table.insert(expense("tdr-1", "3", day(4)));
    // The tdr-1 expenses go in as days 2, 4 and 3, so the expected 3, 2, 1 can come only from
    // ordering by date, not from insertion order.
    table.insert(expense("tdr-1", "2", day(3)));
    EXPECT_EQ(amountsOf(table.getList("tdr-1")), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(amountsOf(table.getAll()), (std::vector<std::string>{"9", "3", "2", "1"}));
    EXPECT_TRUE(table.getList("tdr-3").empty());
    // An empty trip identifier matches no row; it does not mean all trips.
    EXPECT_TRUE(table.getList("").empty());
}

TEST_F(ExpenseDataTableTest, AnExpenseIsFoundOnlyUnderItsOwnTrip) {
    auto e = ExpenseDataTable().insert(expense("tdr-1", "5", day(2)));
    EXPECT_FALSE(ExpenseDataTable().get(e->e_id_, "tdr-2"));
    // Without its trip, a valid expense identifier is not enough to find the row.
    EXPECT_FALSE(ExpenseDataTable().get(e->e_id_, ""));
    EXPECT_TRUE(ExpenseDataTable().get(e->e_id_, "tdr-1"));
}

TEST_F(ExpenseDataTableTest, UpdateRewritesTheStoredExpenseAndReturnsAFreshCopy) {
    auto e = ExpenseDataTable().insert(expense("tdr-1", "5", day(2)));
    e->amount_ = Decimal::fromString("7.5");
    e->categoryName_ = "Toll";
    // An emptied optional and an emptied string must overwrite the stored 13 and receipt-1.png. If
    // update skipped empty fields, the old values would survive.
    e->iconIndex_.reset();
    e->imageReceiptName_.clear();
    auto updated = ExpenseDataTable().update(e);
    ASSERT_TRUE(updated);
    EXPECT_NE(updated, e);
    EXPECT_EQ(updated->amount_, Decimal::fromString("7.5"));
    EXPECT_EQ(updated->categoryName_, "Toll");
    EXPECT_FALSE(updated->iconIndex_);
    EXPECT_EQ(updated->imageReceiptName_, "");
    EXPECT_EQ(rowCount(ExpenseDataRecord::entityName), 1u);
}

TEST_F(ExpenseDataTableTest, UnknownExpenseIsNeitherUpdatedNorRemovedAndNothingIsSaved) {
    auto stored = ExpenseDataTable().insert(expense("tdr-1", "5", day(2)));
    auto stranger = expense("tdr-1", "8", day(3));
    stranger->e_id_ = "edr-unknown";
    // Carries a stored identifier but the wrong trip, so an update that matched on the identifier
    // alone would change the stored row.
    auto otherTrip = expense("tdr-2", "8", day(3));
    otherTrip->e_id_ = stored->e_id_;
    leavePendingChange();
    EXPECT_FALSE(ExpenseDataTable().update(stranger));
    EXPECT_FALSE(ExpenseDataTable().update(otherTrip));
    EXPECT_FALSE(ExpenseDataTable().remove(stranger));
    EXPECT_FALSE(ExpenseDataTable().get("edr-unknown", "tdr-1"));
    EXPECT_FALSE(savedSincePendingChange());
    // The amount is still 5, so neither attempt with 8 reached the row.
    EXPECT_EQ(ExpenseDataTable().get(stored->e_id_, "tdr-1")->amount_, Decimal(5));
}

TEST_F(ExpenseDataTableTest, RemoveDeletesTheExpenseAndSaves) {
    auto keep = ExpenseDataTable().insert(expense("tdr-1", "1", day(2)));
    auto gone = ExpenseDataTable().insert(expense("tdr-1", "2", day(3)));
    leavePendingChange();
    EXPECT_TRUE(ExpenseDataTable().remove(gone));
    EXPECT_TRUE(savedSincePendingChange());
    EXPECT_EQ(amountsOf(ExpenseDataTable().getList("tdr-1")), (std::vector<std::string>{"1"}));
    // The object outlives its row, and removing it again finds nothing.
    EXPECT_FALSE(ExpenseDataTable().remove(gone));
}

TEST_F(ExpenseDataTableTest, EmptyStoreListsNothing) {
    EXPECT_TRUE(ExpenseDataTable().getAll().empty());
    EXPECT_TRUE(ExpenseDataTable().getList("tdr-1").empty());
}
}  // namespace
