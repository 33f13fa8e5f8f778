#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/NetworkStatusSource.h"

// Posted on the default centre, on the main run loop, with the monitor as its
// object, whenever the network state may have changed.
inline const std::string kReachabilityChangedNotification = "kReachabilityChangedNotification";

// The network reachability monitor for the internet connection. Its status is
// read from the process-wide status source: the machine's own network state
// unless another source is installed.
class Reachability : public std::enable_shared_from_this<Reachability> {
    struct Token {};

public:
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    explicit Reachability(Token, std::shared_ptr<NetworkStatusSource> source);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // Starts the change notifications; later calls do nothing. Returns true.
    bool startNotifier();
    void stopNotifier();
    // 0 not reachable, 1 through a local network (Wi-Fi), 2 through the mobile network.
    long currentReachabilityStatus() const;

    // The process-wide source of the network state; nullptr puts the machine's
    // own back. Monitors made before keep the source they were made with.
    static void setStatusSource(std::shared_ptr<NetworkStatusSource> source);
    static std::shared_ptr<NetworkStatusSource> statusSource();

private:
    std::shared_ptr<NetworkStatusSource> source_;
    std::uint64_t listener_ = 0;
};
