/*
 * Checks how the network's state is found and announced. The fixture puts a FakeNetworkStatus
 * behind Reachability and records who sends each change notification; a change travels from the
 * source to the monitor's listener and then, on a later turn of the main run loop, to the
 * observers. The other tests cover classifyNetwork, which turns a list of interfaces into one
 * status, and the system's own source on the machine running the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeNetworkStatus.h"
#include "platform/net/Reachability.h"
#include "platform/net/SystemNetworkStatus.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ReachabilityTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        network_ = std::make_shared<FakeNetworkStatus>(ReachableViaWiFi);
        // The fake goes in before a test asks for its monitor, so the tests decide the status and
        // not the machine's network.
        Reachability::setStatusSource(network_);
        NSNotificationCenter::defaultCenter().addObserver(
            owner_, kReachabilityChangedNotification,
            [this](const NSNotification& note) { senders_.push_back(note.object); });
    }

    std::shared_ptr<FakeNetworkStatus> network_;
    // Stands for the observer when it is registered; the number it holds is not used.
    std::shared_ptr<int> owner_ = std::make_shared<int>();
    // The sender of each notification in order of arrival, kept only to compare addresses and
    // never dereferenced.
    std::vector<const void*> senders_;
};

TEST_F(ReachabilityTest, ReportsTheSourcesStatusAndPostsEachChangeOnTheMainRunLoop) {
    auto monitor = Reachability::reachabilityForInternetConnection();
    EXPECT_EQ(monitor->currentReachabilityStatus(), ReachableViaWiFi);
    network_->setStatus(NotReachable);
    EXPECT_TRUE(senders_.empty()) << "no notification before the notifier starts";

    monitor->startNotifier();
    monitor->startNotifier();  // a second start adds no second listener
    EXPECT_EQ(network_->listenerCount(), 1u);
    network_->setStatus(ReachableViaWWAN);
    EXPECT_TRUE(senders_.empty()) << "posted on a later turn, never inside the change";
    RunLoop::main().advance(0);
    ASSERT_EQ(senders_.size(), 1u);
    EXPECT_EQ(senders_[0], monitor.get());
    EXPECT_EQ(monitor->currentReachabilityStatus(), ReachableViaWWAN);

    // The same status set again posts again: changes are passed on without comparing them with the
    // last one, so an observer may hear the same status twice.
    network_->setStatus(ReachableViaWWAN);  // unchanged, still told
    RunLoop::main().advance(0);
    EXPECT_EQ(senders_.size(), 2u);
}

TEST_F(ReachabilityTest, AMonitorThatGoesStopsListeningAndPostsNothingLate) {
    auto monitor = Reachability::reachabilityForInternetConnection();
    monitor->startNotifier();
    // The job is already queued when the monitor goes, so it must notice that and post nothing.
    // The listener is removed with the monitor itself, before the loop runs.
    network_->setStatus(NotReachable);  // posted, but the monitor is gone by the time it runs
    monitor.reset();
    EXPECT_EQ(network_->listenerCount(), 0u);
    RunLoop::main().advance(0);
    EXPECT_TRUE(senders_.empty());
}

TEST(NetworkClassificationTest, OnlyARoutedInterfaceWithAnAddressCountsAndItsKindDecides) {
    // The flags go by position: the second marks a loopback and the fourth a default route, while
    // the fifth and sixth, left out where they do not apply, mark Wi-Fi and mobile.
    NetworkInterfaceState loopback{"lo", true, true, true, false};
    NetworkInterfaceState wired{"eth0", true, false, true, true};
    NetworkInterfaceState wifi{"wlan0", true, false, true, true, true};
    NetworkInterfaceState mobile{"wwan0", true, false, true, true, false, true};
    // Each variant below copies a usable interface and clears one flag, so that flag alone
    // explains why it no longer counts.
    NetworkInterfaceState down = wired;
    down.up = false;
    NetworkInterfaceState noAddress = wifi;
    noAddress.hasAddress = false;
    NetworkInterfaceState noRoute = wired;
    noRoute.hasDefaultRoute = false;
    NetworkInterfaceState routedLoopback = loopback;
    routedLoopback.hasDefaultRoute = true;

    struct Case {
        const char* what;
        std::vector<NetworkInterfaceState> interfaces;
        NetworkStatus expected;
    };
    // A cable is reported as ReachableViaWiFi, and only a mobile interface gives ReachableViaWWAN.
    // In the last row the unrouted interface is passed over, which leaves the mobile one to
    // decide.
    const std::vector<Case> cases = {
        {"nothing at all", {}, NotReachable},
        {"only the loopback", {loopback}, NotReachable},
        {"a loopback with a default route", {routedLoopback}, NotReachable},
        {"a wired network", {loopback, wired}, ReachableViaWiFi},
        {"Wi-Fi", {loopback, wifi}, ReachableViaWiFi},
        {"the mobile network", {loopback, mobile}, ReachableViaWWAN},
        {"a cable that is down", {loopback, down}, NotReachable},
        {"Wi-Fi without an address", {noAddress}, NotReachable},
        {"a network without a way out", {noRoute}, NotReachable},
        {"no way out on Wi-Fi, mobile data on", {noRoute, mobile}, ReachableViaWWAN},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyNetwork(c.interfaces), c.expected) << c.what;
}

TEST(SystemNetworkStatusTest, AgreesWithTheKernelsInterfacesAndWatchesWithoutBlocking) {
    SystemNetworkStatus system;
    const auto interfaces = SystemNetworkStatus::readInterfaces();
    // The expected value is worked out from the machine's own interfaces, so the test does not
    // need a network to be present.
    EXPECT_EQ(system.currentStatus(), classifyNetwork(interfaces));
    // Every Linux machine has its loopback interface, and it never counts.
    bool sawLoopback = false;
    for (const auto& interface : interfaces) sawLoopback |= interface.loopback;
    EXPECT_TRUE(sawLoopback);

    // The callback is empty because no change is expected; the test is about starting and stopping
    // the watch.
    const auto token = system.addListener([] {});
    system.removeListener(token);  // the watching thread is stopped and joined here
    system.removeListener(token);  // twice does nothing
}

}  // namespace
