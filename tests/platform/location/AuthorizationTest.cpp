/*
 * Location managers must tell their delegates about the authorization status on a later turn of
 * the run loop, not inside the call that caused it. The tests therefore change the service's
 * status or answer, run the loop or advance the time, and then read what the recorder gathered.
 */
#include "tests/platform/location/LocationTestSupport.h"

namespace {
class AuthorizationTest : public LocationTest {};
}  // namespace

TEST_F(AuthorizationTest, ANewDelegateHearsTheCurrentStatusOnALaterTurn) {
    auto [manager, recorder] = listeningManager();
    EXPECT_TRUE(recorder->statuses.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->statuses, (std::vector<CLAuthorizationStatus>{kCLAuthorizationStatusAuthorizedAlways}));
    // Setting the same delegate again must not queue a second report, so the count stays at 1.
    manager->setDelegate(recorder);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->statuses.size(), 1u);  // once per manager
}

TEST_F(AuthorizationTest, TheUsersAnswerComesLaterAndEveryManagerHearsIt) {
    service.setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
    service.setAuthorizationRequestAnswer(kCLAuthorizationStatusDenied);
    auto [asking, askingRecorder] = listeningManager();
    auto [other, otherRecorder] = listeningManager();
    RunLoop::main().runUntilIdle();
    // Drops the first report that each new delegate gets, so that the lists below hold nothing but
    // the user's answer.
    askingRecorder->statuses.clear();
    otherRecorder->statuses.clear();

    asking->requestAlwaysAuthorization();
    // A second request while the first is still open must not lead to a second report.
    asking->requestAlwaysAuthorization();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusNotDetermined);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusDenied);
    EXPECT_EQ(askingRecorder->statuses, (std::vector<CLAuthorizationStatus>{kCLAuthorizationStatusDenied}));
    EXPECT_EQ(otherRecorder->statuses, (std::vector<CLAuthorizationStatus>{kCLAuthorizationStatusDenied}));

    // Once decided, asking again changes nothing.
    service.setAuthorizationRequestAnswer(kCLAuthorizationStatusAuthorizedAlways);
    asking->requestAlwaysAuthorization();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusDenied);
}

TEST_F(AuthorizationTest, AGrantStartsTheDeliveriesOfARunningManager) {
    service.setAuthorizationStatus(kCLAuthorizationStatusDenied);
    replay({fixAt(1), fixAt(3)});
    auto [manager, recorder] = listeningManager();
    manager->startUpdatingLocation();
    // The fix at 1 passes while access is denied and is lost, not kept for later; after the grant,
    // the next advance reaches the fix at 3.
    advance(2);
    service.setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    advance(2);
    EXPECT_EQ(recorder->times(), (std::vector<double>{3}));
}
