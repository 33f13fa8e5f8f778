/*
 * Keeps a list of observers behind one mutex and calls matching ones in turn when a notification
 * is posted. Every removal, from an explicit request to the sweep for owners that are gone, goes
 * through takeOut, which flags an observer as removed while unlinking it. A post copies its
 * targets under the lock and runs their blocks without it, so a block may call back into the
 * center; the flag tells that running post whom to skip.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    // Never destroyed, like the run loop: observers may outlive static destruction order.
    static NSNotificationCenter* center = new NSNotificationCenter();
    return *center;
}

void NSNotificationCenter::resetDefaultCenter() { defaultCenter().clear(); }

void NSNotificationCenter::clear() {
    takeOut([](const Observer&) { return true; });
}

std::vector<NSNotificationCenter::ObserverPtr> NSNotificationCenter::takeOut(
    const std::function<bool(const Observer&)>& match) {
    std::vector<ObserverPtr> taken;
    std::lock_guard lock(mutex_);
    // Stable, so the observers that stay keep their registration order, which is also delivery
    // order. The predicate runs under the lock and must not call the center.
    auto split = std::stable_partition(observers_.begin(), observers_.end(),
                                       [&](const ObserverPtr& o) { return !match(*o); });
    for (auto it = split; it != observers_.end(); ++it) {
        (*it)->removed = true;
        taken.push_back(std::move(*it));
    }
    observers_.erase(split, observers_.end());
    return taken;
}

void NSNotificationCenter::addObserver(std::weak_ptr<void> owner, const std::string& name, Block block,
                                       const void* object) {
    auto alive = owner.lock();
    if (!alive || !block) return;
    auto observer = std::make_shared<Observer>();
    observer->owner = std::move(owner);
    // Kept as a plain address because removal compares it without locking the weak_ptr, so it
    // works even while the owner is being destroyed.
    observer->ownerKey = alive.get();
    observer->name = name;
    observer->object = object;
    observer->block = std::move(block);
    // Observers of owners that are gone would otherwise pile up until a matching post.
    auto gone = takeOut([](const Observer& o) { return o.owner.expired(); });
    // Taken after the sweep, which locks the same mutex itself.
    std::lock_guard lock(mutex_);
    observers_.push_back(std::move(observer));
}

void NSNotificationCenter::removeObserver(const void* owner) {
    takeOut([owner](const Observer& o) { return o.ownerKey == owner; });
}

void NSNotificationCenter::removeObserver(const void* owner, const std::string& name) {
    takeOut([&](const Observer& o) { return o.ownerKey == owner && o.name == name; });
}

void NSNotificationCenter::postNotificationName(const std::string& name, const void* object,
                                                UserInfo userInfo) {
    std::vector<ObserverPtr> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : observers_)
            if ((o->name.empty() || o->name == name) && (!o->object || o->object == object))
                targets.push_back(o);
    }
    const NSNotification note{name, object, std::move(userInfo)};
    bool sawGone = false;
    for (const auto& o : targets) {
        // An earlier block in this loop may have removed this observer after the targets were
        // copied.
        if (o->removed) continue;
        auto owner = o->owner.lock();  // keeps the owner alive while its block runs
        if (!owner) {
            sawGone = true;
            continue;
        }
        o->block(note);
    }
    if (sawGone) takeOut([](const Observer& o) { return o.owner.expired(); });
}
