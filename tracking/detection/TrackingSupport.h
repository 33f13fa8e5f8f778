#pragma once
#include <memory>

#include "platform/foundation/NSTimer.h"
#include "platform/location/CLLocation.h"
#include "store/LocationRecords.h"

// A point at the fix's position (0, 0 without a fix), with the given date.
inline std::shared_ptr<ZVLocation> pointAt(const std::shared_ptr<CLLocation>& where, OptDate date) {
    auto point = std::make_shared<ZVLocation>();
    if (where) {
        point->latitude_ = where->coordinate().latitude;
        point->longitude_ = where->coordinate().longitude;
    }
    point->date_ = date;
    return point;
}

// A repeating timer that calls `action` on its owner for as long as the owner
// lives; the timer does not keep it alive.
template <class Owner>
std::shared_ptr<NSTimer> repeating(double interval, const std::shared_ptr<Owner>& owner, void (Owner::*action)()) {
    std::weak_ptr<Owner> weak = owner;
    return NSTimer::scheduledTimerWithTimeInterval(interval, true, [weak, action](NSTimer&) {
        if (auto strong = weak.lock()) ((*strong).*action)();
    });
}
