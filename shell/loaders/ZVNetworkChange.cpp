/*
 * Starts the connectivity set-up after make_shared, because weak_from_this is still empty inside
 * the constructor.
 */
#include "shell/loaders/ZVNetworkChange.h"

std::shared_ptr<ZVNetworkChange> ZVNetworkChange::create() {
    auto observer = std::make_shared<ZVNetworkChange>(Token{});
    observer->setUpReachability(observer->weak_from_this());
    return observer;
}
