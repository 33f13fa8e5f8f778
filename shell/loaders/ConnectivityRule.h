#pragma once
#include <memory>
#include <optional>

class Reachability;

// The rule the offline banner, the offline notice and the network observers
// share: they watch every reachability change (from any monitor) and read
// their own monitor's status each time: 0 means no internet, 1 or 2 internet,
// any other value leaves the flag as it was.
class ConnectivityFollower {
public:
    virtual ~ConnectivityFollower() = default;

    bool hasInet() const { return hasInet_; }
    void setHasInet(bool hasInet) { hasInet_ = hasInet; }

    // Registers for the change notification of any monitor (for as long as
    // `owner`, the object this follower is part of, lives), makes the
    // internet-connection monitor, starts its notifier and reads the status.
    void setUpReachability(const std::weak_ptr<void>& owner);
    void handleNetworkChange();

protected:
    // After every reading, also when nothing changed.
    virtual void networkChanged() {}

private:
    std::shared_ptr<Reachability> reachability_;
    bool hasInet_ = false;
};

namespace ConnectivityRule {
std::optional<bool> hasInetForStatus(long status);
}  // namespace ConnectivityRule
