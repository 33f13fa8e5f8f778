#pragma once
#include <map>
#include <mutex>

#include "platform/net/NetworkStatusSource.h"

// A network state set by hand, for tests and the demo: install it with
// Reachability::setStatusSource and switch the connection on and off.
class FakeNetworkStatus : public NetworkStatusSource {
public:
    explicit FakeNetworkStatus(NetworkStatus status = ReachableViaWiFi) : status_(status) {}

    NetworkStatus currentStatus() override;
    std::uint64_t addListener(Listener listener) override;
    void removeListener(std::uint64_t token) override;

    // Sets the state and tells every listener, also when it did not change
    // (the platform may report the same status twice).
    void setStatus(NetworkStatus status);
    // A raw status value, for a monitor that reports something unexpected.
    void setRawStatus(long status);
    std::size_t listenerCount() const;

private:
    void announce();

    mutable std::mutex mutex_;
    long status_;
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t nextToken_ = 1;
};
