#pragma once
#include <cstdint>
#include <functional>

// The status values of the network reachability monitor.
enum NetworkStatus : long {
    NotReachable = 0,
    ReachableViaWiFi = 1,  // a local network: Wi-Fi, or a wired one
    ReachableViaWWAN = 2,  // the mobile network
};

// Where the reachability monitor learns the machine's network state: the
// kernel's interfaces and routes in the application, a scripted state in
// tests. Listeners may be called on any thread; they only hear that the state
// may have changed and read it again.
class NetworkStatusSource {
public:
    using Listener = std::function<void()>;

    virtual ~NetworkStatusSource() = default;
    virtual NetworkStatus currentStatus() = 0;
    // Returns a token for removeListener; the listener is called on every
    // change until removed.
    virtual std::uint64_t addListener(Listener listener) = 0;
    // Removing a token twice, or one never handed out, does nothing.
    virtual void removeListener(std::uint64_t token) = 0;
};
