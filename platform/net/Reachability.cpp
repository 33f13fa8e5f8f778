/*
 * Passes changes of a network status source on as notifications on the main run loop. A
 * notification carries no status: observers ask the monitor, which reads its source again. The
 * process-wide source sits in one slot behind a mutex, while each monitor keeps its own reference
 * to the source it was made with.
 */
#include "platform/net/Reachability.h"

#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/SystemNetworkStatus.h"

namespace {
std::mutex sourceMutex;
std::shared_ptr<NetworkStatusSource>& installedSource() {
    static std::shared_ptr<NetworkStatusSource> source;
    return source;
}
}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    // startNotifier needs a shared owner: without one its weak pointer would be empty and no
    // notification would be posted.
    return std::make_shared<Reachability>(Token{}, statusSource());
}

Reachability::Reachability(Token, std::shared_ptr<NetworkStatusSource> source) : source_(std::move(source)) {}

Reachability::~Reachability() { stopNotifier(); }

bool Reachability::startNotifier() {
    // Zero means not listening, so a source must hand out nonzero tokens, as FakeNetworkStatus
    // does by starting at 1.
    if (listener_) return true;
    // The source may call from its own thread; the notification is posted on
    // the main run loop, and only while this monitor still exists.
    std::weak_ptr<Reachability> weak = weak_from_this();
    listener_ = source_->addListener([weak] {
        dispatch_async_main([weak] {
            if (auto self = weak.lock())
                NSNotificationCenter::defaultCenter().postNotificationName(kReachabilityChangedNotification, self.get());
        });
    });
    return true;
}

void Reachability::stopNotifier() {
    if (!listener_) return;
    source_->removeListener(listener_);
    listener_ = 0;
}

long Reachability::currentReachabilityStatus() const { return source_->currentStatus(); }

void Reachability::setStatusSource(std::shared_ptr<NetworkStatusSource> source) {
    std::lock_guard lock(sourceMutex);
    installedSource() = std::move(source);
}

std::shared_ptr<NetworkStatusSource> Reachability::statusSource() {
    std::lock_guard lock(sourceMutex);
    auto& source = installedSource();
    // Also reached after setStatusSource(nullptr), which empties the slot.
    if (!source) source = std::make_shared<SystemNetworkStatus>();
    return source;
}
