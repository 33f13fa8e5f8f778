/*
 * Exercises the two link tables that tie a trip to its vehicle and to its merchants. Both accept
 * more than one link for a trip, but they answer differently: the vehicle table's get returns a
 * single link and its remove takes one row per call, while the merchant table lists links in store
 * order and removes them by pair or by trip. The helpers build links in memory and read merchant
 * identifiers back through a new table.
 */
#include <gtest/gtest.h>

#include "store/tables/TripMerchantRelationTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using TripLinkTablesTest = StoreTest;

std::shared_ptr<TripVehicleRelation> vehicleLink(const std::string& tripId, const std::string& vehicleId) {
    auto link = std::make_shared<TripVehicleRelation>();
    link->t_id = tripId;
    link->v_id = vehicleId;
    return link;
}

std::shared_ptr<TripMerchantRelation> merchantLink(const std::string& tripId, const std::string& merchantId) {
    auto link = std::make_shared<TripMerchantRelation>();
    link->t_id_ = tripId;
    link->m_id_ = merchantId;
    return link;
}

std::vector<std::string> merchantsOf(const std::string& tripId) {
    std::vector<std::string> ids;
    for (const auto& link : TripMerchantRelationTable().getList(tripId)) ids.push_back(link->m_id_);
    return ids;
}

TEST_F(TripLinkTablesTest, VehicleLinkIsFoundByTrip) {
    TripVehicleRelationTable().insert(vehicleLink("tdr-1", "vdr-1"));
    // A null link is passed over without an error.
    TripVehicleRelationTable().insert(nullptr);
    auto link = TripVehicleRelationTable().get("tdr-1");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->t_id, "tdr-1");
    EXPECT_EQ(link->v_id, "vdr-1");
    EXPECT_EQ(TripVehicleRelationTable().get("tdr-2"), nullptr);
    EXPECT_FALSE(TripVehicleRelationTable().remove("tdr-2"));
}

TEST_F(TripLinkTablesTest, VehicleRemoveDeletesOneLinkAtATime) {
    TripVehicleRelationTable().insert(vehicleLink("tdr-1", "vdr-1"));
    TripVehicleRelationTable().insert(vehicleLink("tdr-1", "vdr-2"));
    // Takes out the older link, vdr-1; a second call is needed for vdr-2, and the third finds
    // nothing.
    EXPECT_TRUE(TripVehicleRelationTable().remove("tdr-1"));
    auto left = TripVehicleRelationTable().get("tdr-1");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->v_id, "vdr-2");
    EXPECT_TRUE(TripVehicleRelationTable().remove("tdr-1"));
    EXPECT_FALSE(TripVehicleRelationTable().remove("tdr-1"));
}

TEST_F(TripLinkTablesTest, MerchantLinksKeepStoreOrderAndAllowTwins) {
    TripMerchantRelationTable table;
    // mdr-b goes in before mdr-a, so a list sorted by merchant would be noticed.
    table.insertList({merchantLink("tdr-1", "mdr-b"), merchantLink("tdr-1", "mdr-a"), merchantLink("tdr-2", "mdr-a")});
    table.insert(merchantLink("tdr-1", "mdr-b"));
    table.insert(nullptr);
    EXPECT_EQ(merchantsOf("tdr-1"), (std::vector<std::string>{"mdr-b", "mdr-a", "mdr-b"}));
    EXPECT_TRUE(merchantsOf("tdr-9").empty());

    EXPECT_TRUE(table.isExist(merchantLink("tdr-1", "mdr-a")));
    // Both identifiers are stored, but not in one row: the match needs the pair.
    EXPECT_FALSE(table.isExist(merchantLink("tdr-2", "mdr-b")));
    EXPECT_FALSE(table.isExist(merchantLink("tdr-1", "")));
    EXPECT_FALSE(table.isExist(nullptr));
}

TEST_F(TripLinkTablesTest, MerchantRemoveOneDeletesEveryRowOfThePair) {
    TripMerchantRelationTable table;
    table.insertList({merchantLink("tdr-1", "mdr-b"), merchantLink("tdr-1", "mdr-a"), merchantLink("tdr-1", "mdr-b")});
    // The pair was stored twice, and one call clears both rows, which is why the same call below
    // returns false.
    EXPECT_TRUE(table.removeOne(merchantLink("tdr-1", "mdr-b")));
    EXPECT_EQ(merchantsOf("tdr-1"), std::vector<std::string>{"mdr-a"});
    EXPECT_FALSE(table.removeOne(merchantLink("tdr-1", "mdr-b")));
    EXPECT_FALSE(table.removeOne(nullptr));
}

TEST_F(TripLinkTablesTest, MerchantRemoveDeletesEveryLinkOfTheTrip) {
    TripMerchantRelationTable table;
    table.insertList({merchantLink("tdr-1", "mdr-b"), merchantLink("tdr-1", "mdr-a"), merchantLink("tdr-2", "mdr-a")});
    EXPECT_TRUE(table.remove("tdr-1"));
    EXPECT_TRUE(merchantsOf("tdr-1").empty());
    // The same merchant's link to another trip must stay.
    EXPECT_EQ(merchantsOf("tdr-2"), std::vector<std::string>{"mdr-a"});
    EXPECT_FALSE(table.remove("tdr-1"));
}
}  // namespace
