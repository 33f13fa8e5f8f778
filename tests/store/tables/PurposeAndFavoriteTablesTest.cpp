/*
 * Exercises the mileage rate purpose table and the favorite address table, both on the
 * CatalogTableTest fixture. The tests insert data objects, which gain an identifier that way, and
 * then list, look up or remove them. The lookups go by content, a purpose's text or a favorite's
 * address, whereas remove goes by identifier alone. The remove tests first leave an unsaved change
 * in the context, so that they can tell whether remove saved.
 */
#include "store/tables/FavoriteAddressTable.h"
#include "store/tables/MileageRatePurposeTable.h"
#include "tests/store/tables/CatalogTableTest.h"

namespace {
using MileageRatePurposeTableTest = CatalogTableTest;

std::shared_ptr<MileageRatePurposeData> purpose(const std::string& type, const std::string& text) {
    auto p = std::make_shared<MileageRatePurposeData>();
    p->mr_id_ = type;
    p->p_name_ = text;
    return p;
}

std::vector<std::string> textsOf(const MileageRatePurposeList& list) {
    std::vector<std::string> texts;
    for (const auto& p : list) texts.push_back(p->p_name_);
    return texts;
}

TEST_F(MileageRatePurposeTableTest, ListsATypesPurposesByTextAndFindsATextUnderAnyType) {
    MileageRatePurposeTable table;
    // Stored out of order to tell the two lists apart: getList sorts by character code, so Bank
    // and Client come before audit and visit, while getAll keeps the order of insertion.
    for (auto text : {"visit", "Client", "audit", "Bank"}) table.insert(purpose("Business", text));
    table.insert(purpose("Medical", "Doctor"));
    EXPECT_EQ(textsOf(table.getList("Business")), (std::vector<std::string>{"Bank", "Client", "audit", "visit"}));
    EXPECT_EQ(textsOf(table.getAll()), (std::vector<std::string>{"visit", "Client", "audit", "Bank", "Doctor"}));
    EXPECT_TRUE(table.getList("Charity").empty());
    EXPECT_TRUE(table.isExist("Doctor"));
    EXPECT_FALSE(table.isExist("doctor"));
    EXPECT_FALSE(table.isExist(""));
}

TEST_F(MileageRatePurposeTableTest, InsertTwiceStoresTwoRowsWithTheirOwnIdentifiers) {
    auto p = purpose("Business", "Client");
    ASSERT_EQ(MileageRatePurposeTable().insert(p), p);
    // Copied before the second insert, which overwrites mrp_id_ in the same object.
    std::string first = p->mrp_id_;
    MileageRatePurposeTable().insert(p);
    expectIdentifier(p->mrp_id_, "mrp-");
    EXPECT_NE(p->mrp_id_, first);
    EXPECT_EQ(MileageRatePurposeTable().getList("Business").size(), 2u);
}

TEST_F(MileageRatePurposeTableTest, RemoveDeletesOnlyTheIdentifiedPurposeAndSavesOnlyWhenItFoundOne) {
    auto gone = MileageRatePurposeTable().insert(purpose("Business", "Client"));
    MileageRatePurposeTable().insert(purpose("Business", "Client"));
    leavePendingChange();
    // Same type and text as the two stored rows, but no identifier, so nothing matches and nothing
    // is saved.
    EXPECT_FALSE(MileageRatePurposeTable().remove(purpose("Business", "Client")));
    EXPECT_FALSE(savedSincePendingChange());
    EXPECT_TRUE(MileageRatePurposeTable().remove(gone));
    EXPECT_TRUE(savedSincePendingChange());
    EXPECT_EQ(MileageRatePurposeTable().getAll().size(), 1u);
}

using FavoriteAddressTableTest = CatalogTableTest;

std::shared_ptr<FavoriteAddressData> favorite(const std::string& name, const std::string& address) {
    auto f = std::make_shared<FavoriteAddressData>();
    f->name_ = name;
    f->address_ = address;
    f->latitude_ = Decimal::fromString("40.7128");
    f->longitude_ = Decimal::fromString("-74.006");
    return f;
}

TEST_F(FavoriteAddressTableTest, ListsByNameCapitalsFirstWithEveryField) {
    FavoriteAddressTable table;
    // The name is a const char*, so it must become a std::string before the text can be appended.
    for (auto name : {"apartment", "Zoo", "", "Office"}) table.insert(favorite(name, std::string(name) + " street"));
    auto all = table.getAll();
    std::vector<std::string> names;
    for (const auto& f : all) names.push_back(f->name_);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Office", "Zoo", "apartment"}));
    // Index 1 is Office, because the empty name sorts ahead of it at index 0.
    expectIdentifier(all[1]->fa_id_, "far-");
    EXPECT_EQ(all[1]->address_, "Office street");
    EXPECT_EQ(all[1]->latitude_, Decimal::fromString("40.7128"));
    EXPECT_EQ(all[1]->longitude_, Decimal::fromString("-74.006"));
    // last_used is read from the raw records: insert leaves it without a value.
    auto rows = TableSupport::fetch(context(), FavoriteAddressRecord::fetchRequest());
    for (const auto& row : rows) EXPECT_FALSE(row->dateValue("last_used"));
}

TEST_F(FavoriteAddressTableTest, TheAddressIsTheKeyAndRemoveGoesByIdentifier) {
    FavoriteAddressTable table;
    auto home = table.insert(favorite("Home", "1 Main St"));
    EXPECT_TRUE(table.isExist("1 Main St"));
    EXPECT_FALSE(table.isExist("Home"));
    EXPECT_FALSE(table.isExist(""));

    leavePendingChange();
    // An equal name and address do not help without the identifier that insert put into home.
    EXPECT_FALSE(table.remove(favorite("Home", "1 Main St")));
    EXPECT_FALSE(savedSincePendingChange());
    EXPECT_TRUE(table.remove(home));
    EXPECT_TRUE(savedSincePendingChange());
    EXPECT_FALSE(table.isExist("1 Main St"));
    EXPECT_TRUE(table.getAll().empty());
}
}  // namespace
