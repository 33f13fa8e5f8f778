/*
 * Checks that expense categories are stored, found, changed and deleted by the identifier that
 * insert assigns, while names serve only for the existence test and need not be unique. Tests that
 * expect no write first leave an unsaved row in the context and then check that it is still
 * pending. Several tests keep one table across calls, to show that an earlier lookup does not
 * narrow a later listing.
 */
#include "store/tables/ExpenseCategoryTable.h"

#include "tests/store/tables/CatalogTableTest.h"

namespace {
using ExpenseCategoryTableTest = CatalogTableTest;

// Leaves the identifier unset, since insert assigns it. A category straight from here therefore
// stands for one that was never stored.
std::shared_ptr<ExpenseCategory> category(const std::string& name, std::int64_t icon) {
    auto c = std::make_shared<ExpenseCategory>();
    c->name_ = name;
    c->iconIndex_ = icon;
    return c;
}

std::vector<std::string> namesOf(const ExpenseCategoryList& list) {
    std::vector<std::string> names;
    for (const auto& c : list) names.push_back(c->name_);
    return names;
}

TEST_F(ExpenseCategoryTableTest, StoresFindsAndListsCategoriesInStoreOrder) {
    ExpenseCategoryTable table;
    auto toll = table.insert(category("Toll", 1));
    ASSERT_TRUE(toll);
    expectIdentifier(toll->c_id_, "ecr-");
    table.insert(category("Coffee", 4));

    auto read = table.get(toll->c_id_);
    ASSERT_TRUE(read);
    // The result of get is a separate object, not the one that was inserted, so the field checks
    // below look at what was read back.
    EXPECT_NE(read, toll);
    EXPECT_EQ(read->name_, "Toll");
    EXPECT_EQ(read->iconIndex_, 1);
    EXPECT_TRUE(table.isExist("Coffee"));
    EXPECT_FALSE(table.isExist("coffee"));
    EXPECT_FALSE(table.isExist(""));
    EXPECT_EQ(namesOf(table.getAll()), (std::vector<std::string>{"Toll", "Coffee"}));
}

TEST_F(ExpenseCategoryTableTest, AStoredNameCanBeStoredAgainAsASecondCategory) {
    ExpenseCategoryTable table;
    auto c = category("Toll", 1);
    table.insert(c);
    // The second insert writes a new identifier into the same object, so the first one has to be
    // copied beforehand.
    std::string first = c->c_id_;
    table.insert(c);
    EXPECT_NE(c->c_id_, first);
    EXPECT_EQ(namesOf(table.getAll()), (std::vector<std::string>{"Toll", "Toll"}));
}

// getAll starts afresh, so a table kept after a lookup still lists every category.
TEST_F(ExpenseCategoryTableTest, KeptTableListsEveryCategoryAfterALookup) {
    ExpenseCategoryTable table;
    auto toll = table.insert(category("Toll", 1));
    table.insert(category("Coffee", 4));
    ASSERT_TRUE(table.get(toll->c_id_));
    EXPECT_EQ(table.getAll().size(), 2u);
    // A name test that finds nothing must not leave its filter behind either, or the next listing
    // would come back short.
    EXPECT_FALSE(table.isExist("Parking"));
    EXPECT_EQ(table.getAll().size(), 2u);
}

TEST_F(ExpenseCategoryTableTest, UpdateChangesNameAndIconOfTheIdentifiedCategory) {
    ExpenseCategoryTable table;
    auto c = table.insert(category("Toll", 1));
    table.insert(category("Coffee", 4));
    c->name_ = "Tolls";
    c->iconIndex_ = 2;
    auto updated = table.update(c);
    ASSERT_TRUE(updated);
    EXPECT_NE(updated, c);
    EXPECT_EQ(updated->c_id_, c->c_id_);
    EXPECT_EQ(updated->name_, "Tolls");
    EXPECT_EQ(updated->iconIndex_, 2);
    // The renamed category keeps its place before Coffee, so the existing row was changed rather
    // than replaced by a new one.
    EXPECT_EQ(namesOf(ExpenseCategoryTable().getAll()), (std::vector<std::string>{"Tolls", "Coffee"}));
}

TEST_F(ExpenseCategoryTableTest, UnknownCategoryGivesNothingAndNothingIsSaved) {
    ExpenseCategoryTable().insert(category("Toll", 1));
    // Shares its name with the stored category, so a match by name instead of identifier would
    // show up. Its icon 9 would also replace the stored 1, which the last line checks.
    auto stranger = category("Toll", 9);
    stranger->c_id_ = "ecr-unknown";
    // Comes after the setup insert, so that a save made by the setup cannot commit the pending
    // row.
    leavePendingChange();
    EXPECT_FALSE(ExpenseCategoryTable().get("ecr-unknown"));
    EXPECT_FALSE(ExpenseCategoryTable().update(stranger));
    EXPECT_FALSE(ExpenseCategoryTable().remove(stranger));
    EXPECT_FALSE(ExpenseCategoryTable().remove(category("Toll", 1)));  // never stored: no identifier
    EXPECT_FALSE(savedSincePendingChange());
    EXPECT_EQ(ExpenseCategoryTable().getAll().at(0)->iconIndex_, 1);
}

TEST_F(ExpenseCategoryTableTest, RemoveDeletesTheCategoryAndSaves) {
    ExpenseCategoryTable table;
    auto toll = table.insert(category("Toll", 1));
    table.insert(category("Coffee", 4));
    leavePendingChange();
    EXPECT_TRUE(table.remove(toll));
    // The pending row is of another entity, so its being committed shows that remove saved the
    // whole context.
    EXPECT_TRUE(savedSincePendingChange());
    EXPECT_EQ(namesOf(table.getAll()), (std::vector<std::string>{"Coffee"}));
}

TEST_F(ExpenseCategoryTableTest, EmptyStoreListsNothing) { EXPECT_TRUE(ExpenseCategoryTable().getAll().empty()); }
}  // namespace
