/*
 * Turns reachability notifications into a stored flag and then calls a hook that subclasses
 * override to react.
 */
#include "shell/loaders/ConnectivityRule.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/Reachability.h"

void ConnectivityFollower::setUpReachability(const std::weak_ptr<void>& owner) {
    NSNotificationCenter::defaultCenter().addObserver(owner, kReachabilityChangedNotification,
                                                      [owner, this](const NSNotification&) {
                                                          // The follower is part of the owner, so a living
                                                          // owner means the captured this is still valid.
                                                          if (owner.lock()) handleNetworkChange();
                                                      });
    reachability_ = Reachability::reachabilityForInternetConnection();
    reachability_->startNotifier();
    // Gives the first state without waiting for a change, so networkChanged() already runs during
    // this call.
    handleNetworkChange();
}

void ConnectivityFollower::handleNetworkChange() {
    if (!reachability_) return;
    if (auto hasInet = ConnectivityRule::hasInetForStatus(reachability_->currentReachabilityStatus()))
        hasInet_ = *hasInet;
    networkChanged();
}

std::optional<bool> ConnectivityRule::hasInetForStatus(long status) {
    switch (status) {
        case NotReachable:
            return false;
        case ReachableViaWiFi:
        case ReachableViaWWAN:
            return true;
        // An empty result makes the caller keep its earlier flag.
        default:
            return std::nullopt;
    }
}
