/*
 * Checks that the initializer starts the shared location manager without giving it a delegate, and
 * that its repeating timer ticks on the simulated clock.
 */
#include "tests/tracking/location/TrackingFixture.h"
#include "tracking/location/LocationServicesInitializer.h"

namespace {
class LocationServicesInitializerTest : public TrackingFixture {};

// Records the simulated time of each tick, in seconds since 1970, in place of the normal callback.
struct CountingInitializer : LocationServicesInitializer {
    std::vector<double> ticks;
    void checkAutoCallback() override { ticks.push_back(NSDate::date().timeIntervalSince1970()); }
};
}  // namespace

TEST_F(LocationServicesInitializerTest, StartsTheSharedManagerWithNobodyListeningYet) {
    auto initializer = std::make_shared<LocationServicesInitializer>();
    initializer->setupLocationManager();
    EXPECT_TRUE(manager()->isUpdatingLocation());
    EXPECT_EQ(manager()->delegate(), nullptr);

    // Fixes still come in and are the device's last known position.
    replay({SyntheticFixSource::fix(kHome, 5, at(3))});
    // The fix is stamped 3 s after the start, so 5 s are enough for it to come in.
    advance(5);
    ASSERT_TRUE(manager()->location());
    EXPECT_NEAR(GreatCircle::distance(manager()->location()->coordinate(), kHome), 0, 1e-9);
}

TEST_F(LocationServicesInitializerTest, TheTickRunsAtOnceThenEveryThirtySecondsAndKeepsItsOwnerAlive) {
    auto initializer = std::make_shared<CountingInitializer>();
    std::weak_ptr<CountingInitializer> weak = initializer;
    initializer->setupAutoCallbackTimer();
    EXPECT_EQ(initializer->ticks, (std::vector<double>{kStartTime}));
    auto timer = initializer->checkAutoTimer_();
    ASSERT_TRUE(timer);
    EXPECT_DOUBLE_EQ(timer->timeInterval(), 30);

    // The test gives up its own reference, yet the object must live on: 95 s cover the ticks at
    // 30, 60 and 90 that follow the one at 0.
    initializer.reset();
    advance(95);
    auto alive = weak.lock();
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->ticks, (std::vector<double>{kStartTime, kStartTime + 30, kStartTime + 60, kStartTime + 90}));
    EXPECT_TRUE(timer->isValid());
}
