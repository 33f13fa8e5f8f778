/*
 * Checks which fixes of a replay reach which managers, and when. A test loads timed fixes into the
 * simulated service, attaches managers with recording delegates, and moves the clock with
 * advance(), which lets everything due arrive. Expected times are seconds since the fixture's
 * start, so the results are exact and need no real waiting. Fixes are then held back by what a
 * manager is doing, by permission, by distance, or by the rule for significant changes.
 */
#include "platform/foundation/NSTimer.h"
#include "tests/platform/location/LocationTestSupport.h"

namespace {
class LocationDeliveryTest : public LocationTest {
protected:
    // One fix each second at half past, from now + 0.5 s to now + (n - 0.5) s.
    void everySecond(int n) {
        // Counting from the present instant lets a test call this again after the clock has moved,
        // as the permission cases do.
        const double now = sinceStart(NSDate::date());
        std::vector<CLLocation> fixes;
        // The half second keeps fixes away from whole-second steps of the clock, so it is clear on
        // which side of an advance() each one falls.
        for (int i = 0; i < n; ++i) fixes.push_back(fixAt(now + i + 0.5, east(10.0 * i)));
        replay(fixes);
    }
};
}  // namespace

TEST_F(LocationDeliveryTest, FixesArriveAtTheirInstantsOnlyWhileUpdating) {
    everySecond(6);
    auto [manager, recorder] = listeningManager();
    advance(1);
    EXPECT_TRUE(recorder->batches.empty());  // the fix at +0.5 s passed unheard

    manager->startUpdatingLocation();
    advance(2);  // to +3 s
    EXPECT_EQ(recorder->times(), (std::vector<double>{1.5, 2.5}));
    EXPECT_DOUBLE_EQ(sinceStart(recorder->batches[1].fixes[0]->timestamp()), 2.5);

    manager->stopUpdatingLocation();
    // The clock goes from 3 to 4.2 s, so the fix at 3.5 s is lost for good and the one at 4.5 s is
    // the next to arrive.
    advance(1.2);  // +3.5 s passes while stopped
    manager->startUpdatingLocation();
    advance(10);
    EXPECT_EQ(recorder->times(), (std::vector<double>{1.5, 2.5, 4.5, 5.5}));
    // The fix at 5.5 s is number 5 counted from zero, hence 50 m east.
    EXPECT_NEAR(GreatCircle::distance(recorder->batches.back().fixes[0]->coordinate(), kOrigin), 50, 1e-6);
}

TEST_F(LocationDeliveryTest, AReplayCanStartAtTheCurrentInstant) {
    // A track recorded in 2020, replayed now.
    const NSDate recorded = NSDate::dateWithTimeIntervalSince1970(1608272150);
    std::vector<CLLocation> fixes{SyntheticFixSource::fix(kOrigin, 5, recorded),
                                  SyntheticFixSource::fix(east(100), 5, recorded.dateByAddingTimeInterval(7))};
    auto [manager, recorder] = listeningManager();
    manager->startUpdatingLocation();

    service.setSource(SyntheticFixSource::withFixes(fixes), ReplayTime::AsRecorded);
    advance(60);
    EXPECT_TRUE(recorder->batches.empty());  // all of it lies in the past

    service.setSource(SyntheticFixSource::withFixes(fixes), ReplayTime::StartingNow);
    // The offset is the present instant minus the first fix's time. It is added to the timestamps
    // too, so the fix recorded 7 s later is both delivered and dated at 67 s.
    EXPECT_DOUBLE_EQ(service.replayOffset(), kStartTime + 60 - 1608272150);
    advance(10);
    EXPECT_EQ(recorder->times(), (std::vector<double>{60, 67}));
    EXPECT_DOUBLE_EQ(sinceStart(recorder->batches[1].fixes[0]->timestamp()), 67);
}

TEST_F(LocationDeliveryTest, FixesSharingAnInstantArriveAsOneBatch) {
    replay({fixAt(1, kOrigin, 5), fixAt(1, east(5), 6), fixAt(1, east(9), 7), fixAt(2, east(20), 8)});
    auto [manager, recorder] = listeningManager();
    manager->startUpdatingLocation();
    advance(3);
    ASSERT_EQ(recorder->batches.size(), 2u);
    ASSERT_EQ(recorder->batches[0].fixes.size(), 3u);
    // Within a batch the fixes keep the order of the replay, so the third is the one with accuracy
    // 7.
    EXPECT_DOUBLE_EQ(recorder->batches[0].fixes[2]->horizontalAccuracy(), 7);
    EXPECT_EQ(recorder->batches[1].fixes.size(), 1u);
    EXPECT_DOUBLE_EQ(manager->location()->horizontalAccuracy(), 8);
}

// A pull made before the replay began, and work posted for the fixes'
// instants, both read the fix of their own instant: a due fix has arrived.
TEST_F(LocationDeliveryTest, AFixDueAtAnInstantArrivesBeforeTheTimersAndWorkDueThen) {
    std::vector<std::pair<double, double>> seen;  // instant, timestamp of the device's last fix
    auto look = [&] {
        const auto last = service.lastLocation();
        // With no fix yet, -1 stands in for the time; it cannot be mistaken for a replayed fix, as
        // those begin at 1 s.
        seen.emplace_back(sinceStart(NSDate::date()), last ? sinceStart(last->timestamp()) : -1);
    };
    auto pull = NSTimer::scheduledTimerWithTimeInterval(10, true, [&](NSTimer&) { look(); });
    auto [manager, recorder] = listeningManager();
    manager->startUpdatingLocation();
    std::vector<CLLocation> fixes;
    for (int s = 1; s <= 40; ++s) fixes.push_back(fixAt(s, east(10.0 * s)));
    // The replay is set after the timer on purpose: if work due at one instant ran simply in the
    // order it was scheduled, the timer at 10 s would still see the fix of 9 s.
    replay(fixes);
    RunLoop::main().postAfter(25, look);

    advance(40);
    // The timer's block refers to local variables, so it must not fire after the test has ended.
    pull->invalidate();

    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{10, 10}, {20, 20}, {25, 25}, {30, 30}, {40, 40}}));
}

TEST_F(LocationDeliveryTest, NothingArrivesWithoutServicesOrPermission) {
    struct Case {
        bool enabled;
        CLAuthorizationStatus status;
        bool delivered;
    };
    const Case cases[] = {
        {true, kCLAuthorizationStatusAuthorizedAlways, true},
        {true, kCLAuthorizationStatusAuthorizedWhenInUse, true},
        {true, kCLAuthorizationStatusNotDetermined, false},
        {true, kCLAuthorizationStatusRestricted, false},
        {true, kCLAuthorizationStatusDenied, false},
        {false, kCLAuthorizationStatusAuthorizedAlways, false},
    };
    for (const auto& c : cases) {
        // Clears the previous case's replay and settings; the clock keeps running from case to
        // case.
        service.reset();
        service.setLocationServicesEnabled(c.enabled);
        service.setAuthorizationStatus(c.status);
        EXPECT_EQ(CLLocationManager::locationServicesEnabled(), c.enabled);
        EXPECT_EQ(CLLocationManager::authorizationStatus(), c.status);
        everySecond(3);
        auto [manager, recorder] = listeningManager();
        manager->startUpdatingLocation();
        // The last fix is due after 2.5 s, so five seconds leave nothing pending for the next
        // case.
        advance(5);
        EXPECT_EQ(recorder->batches.size(), c.delivered ? 3u : 0u) << "status " << c.status;
        EXPECT_EQ(manager->location() != nullptr, c.delivered);
    }
}

TEST_F(LocationDeliveryTest, EveryUpdatingManagerTakesTheFixesAndAnyManagerSeesTheLastOne) {
    everySecond(3);
    auto [first, firstRecorder] = listeningManager();
    auto second = std::make_shared<CLLocationManager>();  // no delegate: takes fixes, tells nobody
    auto bystander = std::make_shared<CLLocationManager>();
    first->startUpdatingLocation();
    second->startUpdatingLocation();
    advance(2);
    EXPECT_EQ(firstRecorder->batches.size(), 2u);

    first->stopUpdatingLocation();
    advance(1);
    ASSERT_TRUE(bystander->location());
    // The second manager is still updating, so the fix at 2.5 s is taken although the first has
    // stopped, and a manager that was not started can read it.
    EXPECT_NEAR(sinceStart(bystander->location()->timestamp()), 2.5, 1e-9);
    EXPECT_EQ(firstRecorder->batches.size(), 2u);
}

TEST_F(LocationDeliveryTest, KilometreAccuracyReportsCoarseFixes) {
    replay({fixAt(1, kOrigin, 5), fixAt(2, kOrigin, -1), fixAt(3, kOrigin, 2500), fixAt(4, kOrigin, 5)});
    auto [manager, recorder] = listeningManager();
    manager->setDesiredAccuracy(kCLLocationAccuracyKilometer);
    manager->startUpdatingLocation();
    advance(3.5);
    manager->setDesiredAccuracy(kCLLocationAccuracyBestForNavigation);
    advance(1);
    std::vector<double> accuracies;
    for (const auto& batch : recorder->batches) accuracies.push_back(batch.fixes[0]->horizontalAccuracy());
    // At kilometre accuracy 5 is reported as 1000, while 2500 is already coarser and -1 still
    // marks an invalid fix. The last fix comes after the setting has changed and keeps its 5.
    EXPECT_EQ(accuracies, (std::vector<double>{1000, -1, 2500, 5}));
}

TEST_F(LocationDeliveryTest, ADistanceFilterHoldsBackFixesCloseToTheLastReported) {
    replay({fixAt(1, kOrigin), fixAt(2, east(40)), fixAt(3, east(60)), fixAt(4, east(115))});
    auto [manager, recorder] = listeningManager();
    manager->setDistanceFilter(50);
    manager->startUpdatingLocation();
    advance(5);
    // Distance counts from the last reported fix: 40 m is held back, 60 m passes, and 115 m passes
    // because it is 55 m further on. Measured from the fix at 40 m, the one at 60 m would have
    // been only 20 m away.
    EXPECT_EQ(recorder->times(), (std::vector<double>{1, 3, 4}));
}

TEST_F(LocationDeliveryTest, SignificantChangesReportLongMovesNoMoreOftenThanTheInterval) {
    replay({
        fixAt(1, kOrigin),       // first fix after monitoring starts: reported
        fixAt(100, east(600)),   // far, but too soon
        fixAt(350, east(300)),   // late enough, but too close
        fixAt(400, east(700)),   // reported
        fixAt(800, east(1000)),  // too close to the last reported
    });
    auto [manager, recorder] = listeningManager();
    manager->startMonitoringSignificantLocationChanges();
    advance(900);
    EXPECT_EQ(recorder->times(), (std::vector<double>{1, 400}));
    // The fixes held back at 100 s and 350 s are dropped, not saved up for this batch.
    ASSERT_EQ(recorder->batches[1].fixes.size(), 1u);

    // Monitoring and updating together: each fix once.
    replay({fixAt(901, east(5000)), fixAt(902, east(9000))});
    manager->startUpdatingLocation();
    advance(5);
    EXPECT_EQ(recorder->times(), (std::vector<double>{1, 400, 901, 902}));

    // With this rule even a move of some 40 km is not reported once updating has stopped.
    service.setSignificantChangeRule(-1, 0);
    manager->stopUpdatingLocation();
    replay({fixAt(1000, east(50'000))});
    advance(200);
    EXPECT_EQ(recorder->batches.size(), 4u);
}

// A manager that only monitors significant changes measures each batch against
// the last fix handed out before it, even when an updating manager takes the
// same batch first.
TEST_F(LocationDeliveryTest, SignificantChangesBesideAnUpdatingManagerCountFromTheFixBefore) {
    replay({fixAt(1, kOrigin), fixAt(2, east(10)), fixAt(400, east(710)), fixAt(401, east(720))});
    auto [updating, updatingRecorder] = listeningManager();
    auto [monitoring, monitoringRecorder] = listeningManager();
    updating->startUpdatingLocation();
    monitoring->startMonitoringSignificantLocationChanges();
    advance(500);
    EXPECT_EQ(updatingRecorder->times(), (std::vector<double>{1, 2, 400, 401}));
    // At 400 s the move is 700 m from the fix at 10 m. If the updating manager's turn had already
    // made the new fix the reference, the distance would be zero and the change would be missed.
    EXPECT_EQ(monitoringRecorder->times(), (std::vector<double>{1, 400}));
}

TEST_F(LocationDeliveryTest, ResettingTheDeviceDropsTheReplayInProgress) {
    everySecond(5);
    auto [manager, recorder] = listeningManager();
    manager->startUpdatingLocation();
    advance(1);
    service.reset();
    advance(5);
    // Only the fix at 0.5 s came before the reset; the other four are gone although the manager
    // was not stopped, and the last location is forgotten as well.
    EXPECT_EQ(recorder->batches.size(), 1u);
    EXPECT_FALSE(manager->location());
}

TEST_F(LocationDeliveryTest, ErrorsReachTheManagersThatAreListening) {
    auto [listening, listeningRecorder] = listeningManager();
    auto [idle, idleRecorder] = listeningManager();
    listening->startMonitoringSignificantLocationChanges();
    service.failWithError(NSError::errorWithDomain("kCLErrorDomain", kCLErrorNetwork, "network"));
    // The error arrives during the call itself, without the clock moving, and monitoring
    // significant changes is enough to count as listening.
    ASSERT_EQ(listeningRecorder->errors.size(), 1u);
    EXPECT_EQ(listeningRecorder->errors[0]->code(), kCLErrorNetwork);
    EXPECT_TRUE(idleRecorder->errors.empty());
}

TEST_F(LocationDeliveryTest, AManagerMustBeShared) {
    CLLocationManager onTheStack;
    // An object on the stack has no shared owner. The check expects a std::logic_error, which
    // std::bad_weak_ptr from a bare shared_from_this() is not.
    EXPECT_THROW(onTheStack.startUpdatingLocation(), std::logic_error);
}
