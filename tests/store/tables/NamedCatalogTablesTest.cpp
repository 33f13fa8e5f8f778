// Vehicles and merchants: catalogues keyed by identifier and tested for
// duplicates by name, each call on a fresh table.
#include "store/tables/MerchantDataTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/store/tables/CatalogTableTest.h"

namespace {
// Describes the vehicle catalogue to the shared tests: which table and value types to use, which
// entity to count, and how its identifiers begin. To run the same tests on another catalogue,
// write a struct with these members and add it to Catalogs.
struct Vehicles {
    using Table = VehicleDataTable;
    using Value = VehicleData;
    static constexpr const char* entity = VehicleDataRecord::entityName;
    static constexpr const char* prefix = "vdr-";
    // The identifier field has a different name in each value type, so the tests reach it through
    // this function. It returns a reference so that they can assign an identifier as well as read
    // one.
    static std::string& id(Value& v) { return v.v_id_; }
};

// Offers the same members as Vehicles, since the typed tests use them by name.
struct Merchants {
    using Table = MerchantDataTable;
    using Value = MerchantData;
    static constexpr const char* entity = MerchantDataRecord::entityName;
    static constexpr const char* prefix = "mdr-";
    static std::string& id(Value& m) { return m.m_id_; }
};

// The base of the tests that run on both catalogues. It depends on a template parameter, so test
// bodies have to reach its helpers through this-> and its types through TestFixture.
template <class Catalog>
class NamedCatalogTableTest : public CatalogTableTest {
protected:
    using Table = typename Catalog::Table;
    using Value = typename Catalog::Value;

    // Sets only the name, so the identifier stays empty until the value is inserted.
    static std::shared_ptr<Value> named(const std::string& name) {
        auto v = std::make_shared<Value>();
        v->name_ = name;
        return v;
    }
    // Keeps the order and the duplicates of getAll, so comparing the result checks both.
    std::vector<std::string> allNames() {
        std::vector<std::string> names;
        for (const auto& v : Table().getAll()) names.push_back(v->name_);
        return names;
    }
};

using Catalogs = ::testing::Types<Vehicles, Merchants>;
// Each TYPED_TEST below is compiled and run once for Vehicles and once for Merchants.
TYPED_TEST_SUITE(NamedCatalogTableTest, Catalogs);

TYPED_TEST(NamedCatalogTableTest, InsertingAStoredNameStoresASecondRowWithItsOwnIdentifier) {
    using Table = typename TestFixture::Table;
    auto v = this->named("Ford");
    EXPECT_FALSE(Table().isExist("Ford"));
    ASSERT_EQ(Table().insert(v), v);
    // Copied rather than referenced, because the second insert writes a new identifier into the
    // same object.
    std::string first = TypeParam::id(*v);
    EXPECT_TRUE(Table().isExist("Ford"));
    EXPECT_FALSE(Table().isExist("ford"));
    Table().insert(v);
    this->expectIdentifier(TypeParam::id(*v), TypeParam::prefix);
    EXPECT_NE(TypeParam::id(*v), first);
    EXPECT_EQ(this->rowCount(TypeParam::entity), 2u);
    // The first row can still be found under its old identifier, so the second insert added a row
    // and did not rename the existing one.
    EXPECT_TRUE(Table().get(first));
}

TYPED_TEST(NamedCatalogTableTest, ListsInStoreOrderAndEmptyWhenNone) {
    using Table = typename TestFixture::Table;
    EXPECT_TRUE(Table().getAll().empty());
    // These names are in neither ascending nor descending order, with or without regard to case,
    // so a table that sorted by name would fail.
    for (auto name : {"b", "C", "a"}) Table().insert(this->named(name));
    EXPECT_EQ(this->allNames(), (std::vector<std::string>{"b", "C", "a"}));
}

TYPED_TEST(NamedCatalogTableTest, UpdateRewritesTheIdentifiedRowAndReturnsAFreshCopy) {
    using Table = typename TestFixture::Table;
    auto v = Table().insert(this->named("Ford"));
    Table().insert(this->named("Kia"));
    // Changes only the caller's object; the stored row keeps "Ford" until update is called.
    v->name_ = "Ford Focus";
    auto updated = Table().update(v);
    ASSERT_TRUE(updated);
    EXPECT_NE(updated, v);
    EXPECT_EQ(TypeParam::id(*updated), TypeParam::id(*v));
    EXPECT_EQ(updated->name_, "Ford Focus");
    // The new name appears in the old position and Kia is unchanged, so exactly the identified row
    // was rewritten.
    EXPECT_EQ(this->allNames(), (std::vector<std::string>{"Ford Focus", "Kia"}));
}

TYPED_TEST(NamedCatalogTableTest, UnknownIdentifierGivesNothingAndNothingIsSaved) {
    using Table = typename TestFixture::Table;
    Table().insert(this->named("Ford"));
    // Has the same name as the stored row, so a lookup, update or removal that went by name would
    // wrongly succeed.
    auto stranger = this->named("Ford");
    TypeParam::id(*stranger) = std::string(TypeParam::prefix) + "unknown";
    this->leavePendingChange();
    EXPECT_FALSE(Table().get(TypeParam::id(*stranger)));
    EXPECT_FALSE(Table().get(""));
    EXPECT_FALSE(Table().update(stranger));
    EXPECT_FALSE(Table().remove(stranger));
    // This value was never inserted and has an empty identifier, which must not match the stored
    // row of the same name.
    EXPECT_FALSE(Table().remove(this->named("Ford")));
    EXPECT_FALSE(this->savedSincePendingChange());
    EXPECT_EQ(this->rowCount(TypeParam::entity), 1u);
}

TYPED_TEST(NamedCatalogTableTest, RemoveDeletesTheIdentifiedRowAndSaves) {
    using Table = typename TestFixture::Table;
    auto gone = Table().insert(this->named("Ford"));
    Table().insert(this->named("Kia"));
    // Placed after both inserts, so that only a save made by remove can commit the pending row.
    this->leavePendingChange();
    EXPECT_TRUE(Table().remove(gone));
    EXPECT_TRUE(this->savedSincePendingChange());
    EXPECT_EQ(this->allNames(), (std::vector<std::string>{"Kia"}));
}

using VehicleDataTableTest = CatalogTableTest;

// Seven fields are set here, and the eighth is the identifier that insert assigns.
TEST_F(VehicleDataTableTest, KeepsAllEightFields) {
    auto v = std::make_shared<VehicleData>();
    v->name_ = "Daily";
    v->make_ = "Ford";
    v->model_ = "Focus";
    v->year_ = "2019";
    v->vehicle_icon_index_ = 4;
    // The odometer is a decimal built from text, so 12345.6 is compared exactly, without binary
    // rounding.
    v->odometer_ = Decimal::fromString("12345.6");
    v->vehicle_image_name_ = "vehicleImage-1";
    VehicleDataTable().insert(v);
    auto read = VehicleDataTable().get(v->v_id_);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->v_id_, v->v_id_);
    EXPECT_EQ(read->name_, "Daily");
    EXPECT_EQ(read->make_, "Ford");
    EXPECT_EQ(read->model_, "Focus");
    EXPECT_EQ(read->year_, "2019");
    EXPECT_EQ(read->vehicle_icon_index_, 4);
    EXPECT_EQ(read->odometer_, Decimal::fromString("12345.6"));
    EXPECT_EQ(read->vehicle_image_name_, "vehicleImage-1");
}

TEST_F(VehicleDataTableTest, ANewVehicleIsStoredWithoutTypeOrOdometer) {
    auto v = std::make_shared<VehicleData>();
    v->name_ = "New";
    VehicleDataTable().insert(v);
    auto read = VehicleDataTable().get(v->v_id_);
    ASSERT_TRUE(read);
    // Type and odometer are optional, and unset values must come back as absent. A zero would be a
    // real value, and the icon catalogue even shows type 0 as a sedan.
    EXPECT_FALSE(read->vehicle_icon_index_);
    EXPECT_FALSE(read->odometer_);
}

using MerchantDataTableTest = CatalogTableTest;

// Nine fields are set here, and the tenth is the identifier that insert assigns.
TEST_F(MerchantDataTableTest, KeepsAllTenFieldsThroughInsertAndUpdate) {
    auto m = std::make_shared<MerchantData>();
    m->name_ = "Joe's";
    m->email_ = "joe@example.com";
    m->phone_ = "555-0100";
    m->mobile_ = "555-0101";
    m->address1_ = "1 Main St";
    m->address2_ = "Suite 2";
    m->city_ = "Springfield";
    m->state_ = "IL";
    // The postal code is kept as text, as are the phone numbers, so leading zeros and punctuation
    // survive.
    m->zip_ = "62701";
    MerchantDataTable().insert(m);
    auto read = MerchantDataTable().get(m->m_id_);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_id_, m->m_id_);
    EXPECT_EQ(read->name_, "Joe's");
    EXPECT_EQ(read->email_, "joe@example.com");
    EXPECT_EQ(read->phone_, "555-0100");
    EXPECT_EQ(read->mobile_, "555-0101");
    EXPECT_EQ(read->address1_, "1 Main St");
    EXPECT_EQ(read->address2_, "Suite 2");
    EXPECT_EQ(read->city_, "Springfield");
    EXPECT_EQ(read->state_, "IL");
    EXPECT_EQ(read->zip_, "62701");

    // Starts from the copy that was read, so the fields not changed here are passed to update with
    // their stored values.
    read->zip_ = "62702";
    // An emptied field has to replace the stored address; it does not mean that the old one is
    // kept.
    read->email_.clear();
    auto updated = MerchantDataTable().update(read);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->m_id_, m->m_id_);
    EXPECT_EQ(updated->zip_, "62702");
    EXPECT_EQ(updated->email_, "");
    EXPECT_TRUE(MerchantDataTable().get(m->m_id_));
}
}  // namespace
