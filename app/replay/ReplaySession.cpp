#include "app/replay/ReplaySession.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/LocationSource.h"
#include "store/AppSettingManager.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "trips/host/TripRecordingHost.h"

namespace {
std::vector<std::shared_ptr<TripDataEx>> allTrips() { return std::make_shared<TripDataDBInterface>()->getAll(); }
}  // namespace

ReplaySession::ReplaySession() {
    for (const auto& trip : allTrips())
        if (trip && trip->tData_) tripsBefore_.insert(trip->tData_->t_id_);
    AppSettingManager::setIsAutoDetect(true);
    initializer_ = std::make_shared<DetectionTickInitializer>();
    initializer_->setupLocationManager();
    initializer_->setupAutoCallbackTimer();
    host_ = TripRecordingHost::create();
}

ReplaySession::~ReplaySession() = default;

void ReplaySession::play(const std::shared_ptr<LocationSource>& source, ReplayTime time, double tail,
                         const std::function<void()>& eachMinute) {
    auto& service = LocationService::shared();
    service.setSource(source, time);
    const double last = source->endDate() ? source->endDate()->timeIntervalSince1970() + service.replayOffset()
                                          : Clock::current().now();
    const double end = last + tail;
    if (!dynamic_cast<VirtualClock*>(&Clock::current())) {
        RunLoop::main().runUntil(NSDate::dateWithTimeIntervalSince1970(end));
        return;
    }
    while (Clock::current().now() < end) {
        RunLoop::main().advance(std::min(60.0, end - Clock::current().now()));
        if (eachMinute) eachMinute();
    }
}

std::vector<std::shared_ptr<TripDataEx>> ReplaySession::recordedTrips() const {
    std::vector<std::shared_ptr<TripDataEx>> trips;
    for (const auto& trip : allTrips())
        if (trip && trip->tData_ && !tripsBefore_.count(trip->tData_->t_id_)) trips.push_back(trip);
    std::stable_sort(trips.begin(), trips.end(), [](const auto& a, const auto& b) {
        return a->tData_->startDate_.value_or(NSDate()) < b->tData_->startDate_.value_or(NSDate());
    });
    return trips;
}
