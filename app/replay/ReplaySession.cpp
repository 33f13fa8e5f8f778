#include "app/replay/ReplaySession.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/LocationSource.h"
#include "store/AppCentral.h"
#include "store/AppNotifications.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/TripDataTable.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "trips/screen/TripViewCtrl.h"

ReplaySession::ReplaySession(std::shared_ptr<TripViewCtrl> tripScreen,
                             std::shared_ptr<DetectionTickInitializer> initializer)
    : initializer_(std::move(initializer)), tripScreen_(std::move(tripScreen)) {
    // Only the identifiers: a store of years of trips is not gathered whole.
    for (const auto& trip : TripDataTable().getAll())
        if (trip) tripsBefore_.insert(trip->t_id_);
    if (!initializer_) {
        initializer_ = std::make_shared<DetectionTickInitializer>();
        initializer_->setupLocationManager();
        initializer_->setupAutoCallbackTimer();
    }
    if (!tripScreen_) tripScreen_ = std::make_shared<TripViewCtrl>();
    tripScreen_->loadViewIfNeeded();
    // Detection runs for the replay without touching the person's setting; once
    // they switch it themselves, their choice rules for the rest of the run.
    AppCentral::instance().setIsDetectionForced(true);
    std::weak_ptr<TripViewCtrl> screen = tripScreen_;
    NSNotificationCenter::defaultCenter().addObserver(switchObservation_, kAutoDetectSwitchChanged,
                                                      [screen](const NSNotification&) {
                                                          AppCentral::instance().setIsDetectionForced(false);
                                                          if (auto shown = screen.lock()) shown->autoDetSwitchChanged();
                                                      });
    // The start button gives way to detection as it does for the setting.
    tripScreen_->autoDetSwitchChanged();
}

ReplaySession::~ReplaySession() {
    AppCentral::instance().setIsDetectionForced(false);
    tripScreen_->autoDetSwitchChanged();
}

void ReplaySession::play(const std::shared_ptr<LocationSource>& source, ReplayTime time, double tail,
                         const std::function<void()>& afterEachStep) {
    auto& service = LocationService::shared();
    service.setSource(source, time);
    const double offset = service.replayOffset();
    const double last = source->endDate() ? source->endDate()->timeIntervalSince1970() + offset
                                          : Clock::current().now();
    const double end = last + tail;
    if (!dynamic_cast<VirtualClock*>(&Clock::current())) {
        RunLoop::main().runUntil(NSDate::dateWithTimeIntervalSince1970(end));
        return;
    }
    const auto& fixes = source->fixes();
    auto instantOf = [&](std::size_t i) { return fixes[i].timestamp().timeIntervalSince1970() + offset; };
    std::size_t upcoming = 0;  // the first fix not yet due
    double lastDue = -std::numeric_limits<double>::infinity();
    for (double now = Clock::current().now(); now < end; now = Clock::current().now()) {
        for (; upcoming < fixes.size() && instantOf(upcoming) <= now; ++upcoming) lastDue = instantOf(upcoming);
        const double nextFix = upcoming < fixes.size() ? instantOf(upcoming) : end;
        if (now >= lastDue + tail && nextFix - now > kSuspendingPause)
            sleepUntil(nextFix - kWakeBeforeFix, afterEachStep);
        else
            step(end, afterEachStep);
    }
}

// Straight to the next due work (at most to `limit`): a pause between fixes
// costs the work that falls due in it, not one step per minute of it.
void ReplaySession::step(double limit, const std::function<void()>& afterEachStep) {
    auto& loop = RunLoop::main();
    const double now = Clock::current().now();
    const auto next = loop.nextDueDate();
    loop.advance((next ? std::clamp(next->timeIntervalSince1970(), now, limit) : limit) - now);
    if (afterEachStep) afterEachStep();
}

// A phone suspends an application that has nothing to do: its timers stop,
// and on waking a repeating timer that missed its turns fires once. So a gap
// of years between two fixes costs a few steps instead of millions of ticks.
// The tick's first turn after waking starts detection again.
void ReplaySession::sleepUntil(double wake, const std::function<void()>& afterEachStep) {
    if (auto tick = initializer_->checkAutoTimer_()) tick->invalidate();
    if (auto detector = AppCentral::instance().getAutoDetectorObj()) detector->stop();
    while (Clock::current().now() < wake) step(wake, afterEachStep);
    initializer_->setupAutoCallbackTimer();
}

std::vector<std::shared_ptr<TripDataEx>> ReplaySession::recordedTrips() const {
    // The new rows alone are gathered with their places, vehicles and the rest.
    std::vector<std::shared_ptr<TripData>> rows;
    for (const auto& row : TripDataTable().getAll())
        if (row && !tripsBefore_.count(row->t_id_)) rows.push_back(row);
    std::vector<std::shared_ptr<TripDataEx>> trips;
    for (const auto& trip : std::make_shared<TripDataDBInterface>()->createTripDataExList(rows))
        if (trip && trip->tData_) trips.push_back(trip);
    std::stable_sort(trips.begin(), trips.end(), [](const auto& a, const auto& b) {
        return a->tData_->startDate_.value_or(NSDate()) < b->tData_->startDate_.value_or(NSDate());
    });
    return trips;
}
