/*
 * Feeds a location tracker hand-made fixes and checks which ones it buffers, which one a pull
 * picks and how distance steps follow from the picks. Fixes go in through deliver, which calls the
 * tracker directly, so the clock need not run for them to arrive. A pull then empties the buffer,
 * and its step runs from the position the previous pull settled on. Cases that must not affect
 * each other create their own tracker; the others use the one from SetUp, so the order of
 * deliveries and pulls within a test matters.
 */
#include "tests/tracking/location/TrackingFixture.h"

namespace {
class FixAcceptanceTest : public TrackingFixture {
protected:
    void SetUp() override {
        TrackingFixture::SetUp();
        // Created only after the base has reset the shared tracking objects, so the tracker starts
        // out with new ones.
        tracker = LocationTracker::create();
    }
    std::shared_ptr<LocationTracker> tracker;
};
}  // namespace

TEST_F(FixAcceptanceTest, OnlyPreciseFixesAwayFromTheNullPointAreBuffered) {
    struct Case {
        double accuracy;
        CLLocationCoordinate2D where;
        bool accepted;
    };
    // The accuracy limit is exclusive: 99.9 passes and 100 does not. Zero and negative accuracies
    // are refused even at a good position.
    const Case cases[] = {
        {5, kHome, true},   {99.9, kHome, true},  {100, kHome, false},  {150, kHome, false},
        {0, kHome, false},  {-1, kHome, false},   {5, {0, 0}, false},   {5, {0, 5}, true},
    };
    for (const auto& c : cases) {
        auto fresh = LocationTracker::create();
        deliver(fresh, {fix(c.where, c.accuracy)});
        EXPECT_EQ(fresh->myLocationArray_().size(), c.accepted ? 1u : 0u) << "accuracy " << c.accuracy;
        if (!c.accepted) continue;
        EXPECT_DOUBLE_EQ(fresh->myLastLocationAccuracy(), c.accuracy);
        EXPECT_DOUBLE_EQ(fresh->myLocationArray_()[0]->accuracy_, c.accuracy);
        // The buffered entry carries no date, although fix() stamps the delivered location with
        // the current time.
        EXPECT_FALSE(fresh->myLocationArray_()[0]->date_);
    }
}

// Only (0, 0) is no position: a fix on the equator or the prime meridian is
// reported like any other.
TEST_F(FixAcceptanceTest, AFixOnTheEquatorOrThePrimeMeridianIsReported) {
    // The default accuracy of 5 passes the filter, so the coordinates alone decide here.
    for (CLLocationCoordinate2D where : {CLLocationCoordinate2D{0, 5}, CLLocationCoordinate2D{51.48, 0}}) {
        auto fresh = LocationTracker::create();
        deliver(fresh, {fix(where)});
        auto step = fresh->calculateDistanceFromPrevLocation();
        ASSERT_NE(step, nullptr) << where.latitude << ", " << where.longitude;
        EXPECT_DOUBLE_EQ(step->latitude_, where.latitude);
        EXPECT_DOUBLE_EQ(step->longitude_, where.longitude);
        EXPECT_NE(fresh->getLatestLocation(), nullptr);
    }
}

TEST_F(FixAcceptanceTest, AFullBufferRefusesWholeDeliveries) {
    std::vector<std::shared_ptr<CLLocation>> six, three;
    for (int i = 0; i < 6; ++i) six.push_back(fix(east(i)));
    for (int i = 0; i < 3; ++i) three.push_back(fix(east(10 + i)));
    // The limit looks at what the buffer holds before a delivery, not at the size it would reach:
    // with 6 held, 3 more go in and make 9, while with 9 held even a single fix is refused.
    deliver(tracker, six);
    deliver(tracker, three);
    EXPECT_EQ(tracker->myLocationArray_().size(), 9u);  // taken whole while the buffer held 6
    deliver(tracker, {fix(east(50))});
    EXPECT_EQ(tracker->myLocationArray_().size(), 9u);
    // The refused fix at 50 m must not become the last location either; that stays at 12 m, the
    // last of the three taken.
    EXPECT_NEAR(GreatCircle::distance(tracker->myLastLocation(), east(12)), 0, 1e-6);
}

TEST_F(FixAcceptanceTest, ThePullTakesTheMostPreciseFixTheLaterOfEquals) {
    deliver(tracker, {fix(east(100), 8), fix(east(200), 4), fix(east(300), 4), fix(east(400), 9)});
    auto best = tracker->findBestLocation(nullptr);
    EXPECT_NEAR(GreatCircle::distance(best->coordinate(), east(300)), 0, 1e-6);
    EXPECT_DOUBLE_EQ(tracker->myLocationAccuracy(), 4);
    // The fixes that were not chosen are dropped along with the chosen one.
    EXPECT_TRUE(tracker->myLocationArray_().empty());
    // With nothing new, the last accepted fix stands in.
    best = tracker->findBestLocation(nullptr);
    EXPECT_NEAR(GreatCircle::distance(best->coordinate(), east(400)), 0, 1e-6);
    EXPECT_DOUBLE_EQ(tracker->myLocationAccuracy(), 9);
}

TEST_F(FixAcceptanceTest, StepsRunBetweenTheBestFixesOfSuccessivePulls) {
    EXPECT_EQ(tracker->calculateDistanceFromPrevLocation(), nullptr);  // nothing known yet

    deliver(tracker, {fix(kHome, 6)});
    auto first = tracker->calculateDistanceFromPrevLocation();
    ASSERT_TRUE(first);
    // A first fix has nothing to be measured from, so it gives a step of 0 m, not null.
    EXPECT_EQ(first->distance_, 0);
    EXPECT_EQ(first->date_, NSDate::date());

    advance(10);
    deliver(tracker, {fix(east(190), 20), fix(east(200), 4)});
    auto second = tracker->calculateDistanceFromPrevLocation();
    ASSERT_TRUE(second);
    // Measured from home straight to the fix with accuracy 4; the less precise one at 190 m adds
    // no leg of its own.
    EXPECT_NEAR(second->distance_, 200, 1e-6);
    EXPECT_NEAR(second->latitude_, east(200).latitude, 1e-12);
    EXPECT_NEAR(second->longitude_, east(200).longitude, 1e-12);
    EXPECT_EQ(second->date_, at(10));
    EXPECT_EQ(second->acc_distance_, 0);  // the consumer's to fill

    // An empty buffer repeats the last fix: a step of 0 m.
    auto still = tracker->calculateDistanceFromPrevLocation();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->distance_, 0);

    deliver(tracker, {fix(east(350), 5)});
    EXPECT_NEAR(tracker->calculateDistanceFromPrevLocation()->distance_, 150, 1e-6);
    // Reading getDistance also clears it: 200 + 150 = 350 at first, then 0. accumulatedMeters
    // keeps its 350 until resetDistance.
    EXPECT_NEAR(tracker->getDistance(), 350, 1e-6);
    EXPECT_EQ(tracker->getDistance(), 0);
    EXPECT_NEAR(tracker->accumulatedMeters(), 350, 1e-6);
    EXPECT_NEAR(GreatCircle::distance(tracker->getLatestLocation()->coordinate(), east(350)), 0, 1e-6);
    tracker->resetDistance();
    EXPECT_EQ(tracker->accumulatedMeters(), 0);
}

TEST_F(FixAcceptanceTest, StepsOfTheDefaultDistanceOrLessAreLost) {
    struct Case {
        double meters, counted, skipped;
    };
    // A step must be longer than 30 to count, and then counts in full: 30 is skipped, 30.1 gives
    // 30.1. Zero and negative steps go into neither total.
    for (auto [meters, counted, skipped] : {Case{30, 0, 30}, Case{30.1, 30.1, 0}, Case{12.5, 0, 12.5},
                                            Case{0, 0, 0}, Case{-3, 0, 0}, Case{1000, 1000, 0}}) {
        auto fresh = LocationTracker::create();
        EXPECT_DOUBLE_EQ(fresh->updateDistance(meters), counted) << meters;
        EXPECT_DOUBLE_EQ(fresh->getDistance(), counted) << meters;
        EXPECT_DOUBLE_EQ(fresh->accumulatedMeters(), counted) << meters;
        EXPECT_DOUBLE_EQ(fresh->totalSkippedMeters(), skipped) << meters;
        EXPECT_DOUBLE_EQ(fresh->preDistance(), counted) << meters;
    }

    // Creeping never adds up: each short step starts from the new fix.
    deliver(tracker, {fix(kHome)});
    tracker->calculateDistanceFromPrevLocation();
    for (int i = 1; i <= 5; ++i) {
        deliver(tracker, {fix(east(25.0 * i))});
        EXPECT_EQ(tracker->calculateDistanceFromPrevLocation()->distance_, 0);
    }
    EXPECT_EQ(tracker->getDistance(), 0);
    // Five steps of 25 m are each below the limit, so 5 x 25 = 125 m end up as skipped.
    EXPECT_NEAR(tracker->totalSkippedMeters(), 125, 1e-6);
}
