#pragma once
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/NetworkStatusSource.h"

// What the classification needs to know of one network interface.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;         // administratively up and carrying traffic (IFF_UP and IFF_RUNNING)
    bool loopback = false;
    bool hasAddress = false; // an IPv4 address, or an IPv6 one beyond the link
    bool hasDefaultRoute = false;
    bool wireless = false;   // a Wi-Fi device
    bool mobile = false;     // a mobile broadband or point-to-point link
};

// The internet connection's status from the interfaces: reachable when an
// interface that is up, has an address and carries a default route exists
// (the first such one decides: the mobile network for a mobile link, else the
// local network, wired or Wi-Fi); not reachable otherwise.
NetworkStatus classifyNetwork(const std::vector<NetworkInterfaceState>& interfaces);

// The machine's own network state, read from the kernel: interfaces and their
// addresses (getifaddrs), default routes (/proc/net/route, /proc/net/ipv6_route)
// and the device kind (/sys/class/net). While listeners are registered, a
// thread watches the kernel's routing socket (netlink) and calls them on every
// change of a link, an address or a route.
class SystemNetworkStatus : public NetworkStatusSource {
public:
    SystemNetworkStatus() = default;
    ~SystemNetworkStatus() override;
    SystemNetworkStatus(const SystemNetworkStatus&) = delete;
    SystemNetworkStatus& operator=(const SystemNetworkStatus&) = delete;

    NetworkStatus currentStatus() override;
    std::uint64_t addListener(Listener listener) override;
    void removeListener(std::uint64_t token) override;

    // The interfaces as the kernel reports them now.
    static std::vector<NetworkInterfaceState> readInterfaces();

private:
    void startWatching();  // with mutex_ held
    void stopWatching();
    void watch(int netlinkSocket, int stopEvent);
    void announce();

    std::mutex mutex_;
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t nextToken_ = 1;
    std::thread watcher_;
    int stopEvent_ = -1;
};
