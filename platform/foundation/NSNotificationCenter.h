#pragma once
#include <any>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using UserInfo = std::map<std::string, std::any>;

struct NSNotification {
    std::string name;
    const void* object = nullptr;
    UserInfo userInfo;
};

// Synchronous delivery, in registration order. Observers are held through
// their owner's weak_ptr: once the owner is gone its observers are skipped and
// dropped, so nothing ever calls into a dismissed screen.
class NSNotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;

    static NSNotificationCenter& defaultCenter();
    static void resetDefaultCenter();

    // An empty `name` observes every name; a non-null `object` only posts from
    // that object. An owner already gone or an empty block registers nothing.
    void addObserver(std::weak_ptr<void> owner, const std::string& name, Block block,
                     const void* object = nullptr);
    // The owner is the object its weak_ptr pointed to at registration.
    // Removing an owner that never registered does nothing.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    // Observers may add or remove observers while this runs: those added are
    // not called for this post, those removed before their turn are not called.
    void postNotificationName(const std::string& name, const void* object = nullptr,
                              UserInfo userInfo = {});

private:
    struct Observer {
        std::weak_ptr<void> owner;
        const void* ownerKey = nullptr;
        std::string name;
        const void* object = nullptr;
        Block block;
        // Set under the lock, read by a delivery in progress.
        std::atomic<bool> removed{false};
    };
    using ObserverPtr = std::shared_ptr<Observer>;

    void clear();
    // Takes out (and marks removed) every observer that `match` accepts; they
    // are destroyed by the caller, outside the lock.
    std::vector<ObserverPtr> takeOut(const std::function<bool(const Observer&)>& match);

    std::mutex mutex_;
    std::vector<ObserverPtr> observers_;
};
