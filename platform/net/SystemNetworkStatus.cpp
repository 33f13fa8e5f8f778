/*
 * Derives the network state of a Linux machine from its interface list, the default routes under
 * /proc/net and the device entries under /sys/class/net, and watches a routing socket for changes.
 * Each status query reads all of this again. The first listener starts the watcher thread and
 * removing the last one stops it; the thread only signals that something changed. mutex_ guards
 * the listeners, the thread handle and the stop descriptor.
 */
#include "platform/net/SystemNetworkStatus.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/foundation/SystemLog.h"

namespace {

constexpr unsigned kArpTypePPP = 512;  // ARPHRD_PPP

// Matches fe80::/10: the mask keeps the top two bits of the second byte, so fe80 to febf pass and
// fec0 does not.
bool isLinkLocal(const in6_addr& address) { return address.s6_addr[0] == 0xfe && (address.s6_addr[1] & 0xc0) == 0x80; }

// Interfaces that carry a default route, IPv4 and IPv6.
std::set<std::string> defaultRouteInterfaces() {
    std::set<std::string> names;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // the header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        // The flags are hexadecimal text: "0003" gives 3, whose lowest bit marks the route as up.
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && mask == "00000000" && (flagBits & 0x1)) names.insert(name);  // RTF_UP
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefixLength, source, sourceLength, nextHop, metric, refcnt, use, flags, name;
        if (!(fields >> destination >> prefixLength >> source >> sourceLength >> nextHop >> metric >> refcnt >> use >>
              flags >> name))
            continue;
        // A default route has an all-zero destination and prefix length 00. The kernel can list
        // such an entry on lo for unreachable traffic, which is no way out.
        if (destination == std::string(32, '0') && prefixLength == "00" && name != "lo") names.insert(name);
    }
    return names;
}

bool isWireless(const std::string& name) {
    const std::filesystem::path device = std::filesystem::path("/sys/class/net") / name;
    std::error_code ec;
    // The error_code overloads make an unreadable path count as absent instead of throwing.
    return std::filesystem::exists(device / "wireless", ec) || std::filesystem::exists(device / "phy80211", ec);
}

bool isMobile(const std::string& name) {
    for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet", "ccmni"})
        if (name.rfind(prefix, 0) == 0) return true;
    // Finds PPP links with other names by their device type. If the file is missing, the read
    // fails and the answer is false.
    std::ifstream type(std::filesystem::path("/sys/class/net") / name / "type");
    unsigned kind = 0;
    return (type >> kind) && kind == kArpTypePPP;
}

}  // namespace

NetworkStatus classifyNetwork(const std::vector<NetworkInterfaceState>& interfaces) {
    // The first usable interface in list order decides, so a mobile one listed before Wi-Fi gives
    // ReachableViaWWAN. The wireless flag plays no part: a wired interface counts as
    // ReachableViaWiFi.
    for (const auto& interface : interfaces) {
        if (!interface.up || interface.loopback || !interface.hasAddress || !interface.hasDefaultRoute) continue;
        return interface.mobile ? ReachableViaWWAN : ReachableViaWiFi;
    }
    return NotReachable;
}

std::vector<NetworkInterfaceState> SystemNetworkStatus::readInterfaces() {
    std::vector<NetworkInterfaceState> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        SystemLog::write("Network interfaces cannot be read; the connection counts as lost");
        return interfaces;
    }
    // getifaddrs lists an interface once per address, so entries are merged by name. The returned
    // reference holds only until the next new name, as push_back may move the elements.
    auto stateOf = [&interfaces](const std::string& name) -> NetworkInterfaceState& {
        for (auto& interface : interfaces)
            if (interface.name == name) return interface;
        interfaces.push_back(NetworkInterfaceState{name});
        return interfaces.back();
    };
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        auto& state = stateOf(entry->ifa_name);
        // An interface can be switched on and still have no working link, such as an unplugged
        // cable; it then lacks IFF_RUNNING.
        state.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        state.loopback = entry->ifa_flags & IFF_LOOPBACK;
        if (!entry->ifa_addr) continue;
        if (entry->ifa_addr->sa_family == AF_INET) state.hasAddress = true;
        if (entry->ifa_addr->sa_family == AF_INET6 &&
            !isLinkLocal(reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr))
            state.hasAddress = true;
    }
    freeifaddrs(list);
    const auto routed = defaultRouteInterfaces();
    for (auto& state : interfaces) {
        state.hasDefaultRoute = routed.count(state.name) > 0;
        if (state.loopback) continue;
        state.wireless = isWireless(state.name);
        state.mobile = isMobile(state.name);
    }
    return interfaces;
}

SystemNetworkStatus::~SystemNetworkStatus() { stopWatching(); }

NetworkStatus SystemNetworkStatus::currentStatus() { return classifyNetwork(readInterfaces()); }

std::uint64_t SystemNetworkStatus::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_[nextToken_] = std::move(listener);
    // Runs with mutex_ held, so startWatching must not lock it. A failed start leaves no joinable
    // thread, and the next listener added tries again.
    if (!watcher_.joinable()) startWatching();
    return nextToken_++;
}

void SystemNetworkStatus::removeListener(std::uint64_t token) {
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        last = listeners_.erase(token) > 0 && listeners_.empty();
    }
    // Outside the lock, because stopWatching takes it and then waits for a thread that may need it
    // in announce().
    if (last) stopWatching();
}

void SystemNetworkStatus::startWatching() {
    const int netlink = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlink < 0) {
        SystemLog::write("The routing socket cannot be opened; network changes go unnoticed");
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // Covers links, addresses and routes, the changes that can alter what readInterfaces finds.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(netlink, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(netlink);
        SystemLog::write("The routing socket cannot be bound; network changes go unnoticed");
        return;
    }
    // Wakes the watcher from a poll that has no timeout.
    stopEvent_ = eventfd(0, EFD_CLOEXEC);
    if (stopEvent_ < 0) {
        close(netlink);
        return;
    }
    // The descriptor is passed by value because stopWatching resets stopEvent_ while the thread is
    // still polling.
    watcher_ = std::thread([this, netlink, stop = stopEvent_] { watch(netlink, stop); });
}

// Takes the thread and descriptor out under the lock, so a second call finds nothing to join and
// returns. It must not run on the watcher thread, which cannot join itself.
void SystemNetworkStatus::stopWatching() {
    std::thread watcher;
    int stop = -1;
    {
        std::lock_guard lock(mutex_);
        watcher = std::move(watcher_);
        stop = stopEvent_;
        stopEvent_ = -1;
    }
    if (!watcher.joinable()) return;
    const std::uint64_t one = 1;
    if (write(stop, &one, sizeof one) < 0) SystemLog::write("The network watcher could not be told to stop");
    watcher.join();
    // Closed only after the join, since the watcher polls it until then.
    close(stop);
}

void SystemNetworkStatus::watch(int netlinkSocket, int stopEvent) {
    pollfd fds[2] = {{netlinkSocket, POLLIN, 0}, {stopEvent, POLLIN, 0}};
    char buffer[8192];
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Checked first, so a stop is not delayed by changes still waiting on the socket.
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) {
            if (fds[0].revents) break;  // the socket failed
            continue;
        }
        // Several kernel messages may make up one change; they are read in one go.
        if (recv(netlinkSocket, buffer, sizeof buffer, 0) < 0 && errno != EINTR && errno != ENOBUFS) break;
        // The messages are not parsed. ENOBUFS also leads here: it means the kernel dropped some,
        // so listeners have to read the state again.
        announce();
    }
    // The thread owns the socket once it runs; startWatching closes it only when setting up fails.
    close(netlinkSocket);
}

void SystemNetworkStatus::announce() {
    // Copied under the lock and called without it, so a listener may call addListener without a
    // deadlock. One removed in the meantime can still be called from this copy.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, listener] : listeners_) listeners.push_back(listener);
    }
    for (const auto& listener : listeners) listener();
}
