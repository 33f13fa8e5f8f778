/*
 * Holds a network status that is set by hand and tells registered listeners when it is set, even
 * to the same value. Status, listeners and the token counter share one mutex. Listeners get no
 * argument and run on the setter's thread; they can ask currentStatus() for the value.
 */
#include "platform/net/FakeNetworkStatus.h"

#include <vector>

NetworkStatus FakeNetworkStatus::currentStatus() {
    std::lock_guard lock(mutex_);
    return static_cast<NetworkStatus>(status_);
}

std::uint64_t FakeNetworkStatus::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_[nextToken_] = std::move(listener);
    return nextToken_++;
}

void FakeNetworkStatus::removeListener(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    listeners_.erase(token);
}

void FakeNetworkStatus::setStatus(NetworkStatus status) { setRawStatus(status); }

void FakeNetworkStatus::setRawStatus(long status) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    // announce() takes the mutex itself, so the block above must have released it.
    announce();
}

std::size_t FakeNetworkStatus::listenerCount() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
}

void FakeNetworkStatus::announce() {
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, listener] : listeners_) listeners.push_back(listener);
    }
    // Outside the lock: a listener may add or remove listeners.
    for (const auto& listener : listeners) listener();
}
