/*
 * Exercises the table of recorded route points through insert, getList, getAll, update and remove,
 * against the store that the fixture sets up. Routes are built in memory from plain numbers,
 * written, then read back and compared, often by timestamp alone. Each call is made on a fresh
 * temporary table object, so whatever one call leaves for the next lives outside that object. One
 * case also depends on a shared counter, which it sets itself before reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "store/LocationRecords.h"
#include "store/Records.h"
#include "store/TickCounter.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using TripRouteDataTableTest = StoreTest;

std::shared_ptr<ZVLocation> location(double lat, double lon, double time) {
    auto l = std::make_shared<ZVLocation>();
    l->latitude_ = lat;
    l->longitude_ = lon;
    l->date_ = NSDate::dateWithTimeIntervalSince1970(time);
    return l;
}

// The points keep the order given here, so a test can hand them over out of time order.
std::shared_ptr<TripRouteData> route(const std::string& tripId, std::vector<std::shared_ptr<ZVLocation>> points) {
    auto r = std::make_shared<TripRouteData>();
    r->t_id_ = tripId;
    r->locations_ = std::move(points);
    return r;
}

std::vector<double> timesOf(const TripRoutePoints& points) {
    std::vector<double> times;
    for (const auto& p : points) times.push_back(p->timestamp_->timeIntervalSince1970());
    return times;
}

TEST_F(TripRouteDataTableTest, InsertWritesOneRowPerLocationEachWithItsOwnIdentifier) {
    auto r = route("tdr-1", {location(40.1, -74.1, 100), location(40.2, -74.2, 200), location(40.3, -74.3, 300)});
    ASSERT_EQ(TripRouteDataTable().insert(r), r);

    auto points = TripRouteDataTable().getList("tdr-1");
    ASSERT_EQ(points.size(), 3u);
    std::set<std::string> ids;
    for (const auto& p : points) {
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test. The 40 characters are the four of "trr-" and 36 more.
        EXPECT_EQ(p->tr_id_.rfind("trr-", 0), 0u);
        EXPECT_EQ(p->tr_id_.size(), 40u);
        EXPECT_EQ(p->t_id_, "tdr-1");
        ids.insert(p->tr_id_);
    }
    EXPECT_EQ(ids.size(), 3u);
    // The inserted route ends up carrying the identifier of the last point written, here the one
    // at time 300.
    EXPECT_EQ(r->tr_id_, points[2]->tr_id_);
    EXPECT_EQ(points[1]->latitude_, Decimal::fromString("40.2"));
    EXPECT_EQ(points[1]->longitude_, Decimal::fromString("-74.2"));
    // Nothing may be left pending: insert has to save its rows itself.
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(TripRouteDataTableTest, ListIsOldestFirstAndOnlyTheTripsOwn) {
    // Times arrive as 300, 100, then 200 in a later call, so neither insertion order nor sorting
    // within one insert would give 100, 200, 300.
    TripRouteDataTable().insert(route("tdr-1", {location(40.3, -74, 300), location(40.1, -74, 100)}));
    TripRouteDataTable().insert(route("tdr-2", {location(41, -75, 150)}));
    TripRouteDataTable().insert(route("tdr-1", {location(40.2, -74, 200)}));

    EXPECT_EQ(timesOf(TripRouteDataTable().getList("tdr-1")), (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(TripRouteDataTable().getAll().size(), 4u);
    EXPECT_TRUE(TripRouteDataTable().getList("tdr-none").empty());
    // An empty trip identifier must match no rows, not act as a wildcard.
    EXPECT_TRUE(TripRouteDataTable().getList("").empty());
}

TEST_F(TripRouteDataTableTest, CoordinateThatIsNotANumberIsStoredEmpty) {
    // Neither NaN nor infinity has a decimal value. The point is still kept, with its timestamp
    // but without coordinates.
    TripRouteDataTable().insert(route("tdr-1", {location(std::nan(""), INFINITY, 100)}));
    auto points = TripRouteDataTable().getList("tdr-1");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FALSE(points[0]->latitude_);
    EXPECT_FALSE(points[0]->longitude_);
    EXPECT_EQ(points[0]->timestamp_, NSDate::dateWithTimeIntervalSince1970(100));
}

TEST_F(TripRouteDataTableTest, EmptyOrMissingRouteWritesNothing) {
    auto empty = route("tdr-1", {});
    // An empty route comes back as the same pointer, so a non-null result does not prove that rows
    // were written.
    EXPECT_EQ(TripRouteDataTable().insert(empty), empty);
    EXPECT_EQ(TripRouteDataTable().insert(nullptr), nullptr);
    EXPECT_FALSE(TripRouteDataTable().remove(nullptr));
    EXPECT_EQ(TripRouteDataTable().update(nullptr), nullptr);
    EXPECT_TRUE(TripRouteDataTable().getAll().empty());
}

TEST_F(TripRouteDataTableTest, RemoveDeletesEveryPointOfTheTrip) {
    TripRouteDataTable().insert(route("tdr-1", {location(40.1, -74, 100), location(40.2, -74, 200)}));
    TripRouteDataTable().insert(route("tdr-2", {location(41, -75, 150)}));
    // The handle holds a trip identifier and no points, so the removal has to go by t_id_ alone.
    // The second remove returns false because no rows are left.
    auto handle = route("tdr-1", {});

    EXPECT_TRUE(TripRouteDataTable().remove(handle));
    EXPECT_TRUE(TripRouteDataTable().getList("tdr-1").empty());
    EXPECT_EQ(TripRouteDataTable().getList("tdr-2").size(), 1u);
    EXPECT_FALSE(TripRouteDataTable().remove(handle));
}

TEST_F(TripRouteDataTableTest, UpdateWritesOnePointBackByItsIdentifier) {
    TripRouteDataTable().insert(route("tdr-1", {location(40.1, -74, 100), location(40.2, -74, 200)}));
    auto points = TripRouteDataTable().getList("tdr-1");
    auto last = points[1];
    // Moving the point from 200 to 40 puts it ahead of the one at 100, so the list order shows
    // that the new time was stored.
    last->timestamp_ = NSDate::dateWithTimeIntervalSince1970(40);

    EXPECT_EQ(TripRouteDataTable().update(last), last);
    EXPECT_EQ(timesOf(TripRouteDataTable().getList("tdr-1")), (std::vector<double>{40, 100}));

    // The copy differs from a stored point only in identifier and time. Had update inserted it or
    // matched by trip, a time of 1 would show up in the list.
    auto stranger = std::make_shared<TripRouteData>(*last);
    stranger->tr_id_ = "trr-unknown";
    stranger->timestamp_ = NSDate::dateWithTimeIntervalSince1970(1);
    EXPECT_EQ(TripRouteDataTable().update(stranger), nullptr);
    EXPECT_EQ(timesOf(TripRouteDataTable().getList("tdr-1")), (std::vector<double>{40, 100}));
}

TEST_F(TripRouteDataTableTest, ListCountsItsPointsForTheTripListBuild) {
    TripRouteDataTable().insert(route("tdr-1", {location(40.1, -74, 100), location(40.2, -74, 200)}));
    // Starting from 5 instead of 0 shows that getList adds its two points to the count, giving 7,
    // and does not overwrite it.
    TickCounter::instance().no_of_routes_ = 5;
    TripRouteDataTable().getList("tdr-1");
    EXPECT_EQ(TickCounter::instance().no_of_routes_, 7u);
}
}  // namespace
