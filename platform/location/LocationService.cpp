#include "platform/location/LocationService.h"

#include "platform/foundation/RunLoop.h"

namespace {
// Timers of the virtual clock land exactly; the real clock may add rounding.
constexpr double kSameInstant = 1e-6;

bool listens(const CLLocationManager& manager) {
    return manager.isUpdatingLocation() || manager.isMonitoringSignificantLocationChanges();
}
}  // namespace

LocationService& LocationService::shared() {
    static LocationService service;
    return service;
}

void LocationService::reset() {
    if (pendingDelivery_) RunLoop::main().cancel(*pendingDelivery_);
    const std::uint64_t generation = generation_;
    *this = LocationService();
    generation_ = generation + 1;
}

void LocationService::setSource(std::shared_ptr<LocationSource> source, ReplayTime time) {
    source_ = std::move(source);
    cursor_ = 0;
    offset_ = 0;
    if (source_ && time == ReplayTime::StartingNow)
        if (auto start = source_->startDate()) offset_ = NSDate::date().timeIntervalSinceDate(*start);
    reschedule();
}

void LocationService::setLocationServicesEnabled(bool enabled) {
    servicesEnabled_ = enabled;
    reschedule();
}

void LocationService::setAuthorizationStatus(CLAuthorizationStatus status) {
    if (status == status_) return;
    status_ = status;
    for (const auto& manager : liveManagers()) manager->reportAuthorization(status);
    reschedule();
}

void LocationService::setSignificantChangeRule(double meters, double minimumSeconds) {
    significantMeters_ = meters;
    significantSeconds_ = minimumSeconds;
}

void LocationService::failWithError(const std::shared_ptr<NSError>& error) {
    for (const auto& manager : liveManagers())
        if (listens(*manager)) manager->reportError(error);
}

void LocationService::attach(const std::shared_ptr<CLLocationManager>& manager) {
    for (const auto& known : managers_)
        if (known.lock() == manager) return;
    managers_.push_back(manager);
}

void LocationService::requestAuthorization() {
    if (status_ != kCLAuthorizationStatusNotDetermined || requestPending_) return;
    requestPending_ = true;
    if (requestObserver_) requestObserver_();
    // The user answers the system's prompt later, never inside the request.
    RunLoop::main().post([this, generation = generation_] {
        if (generation != generation_) return;
        requestPending_ = false;
        if (status_ == kCLAuthorizationStatusNotDetermined) setAuthorizationStatus(answer_);
    });
}

LocationService::Managers LocationService::liveManagers() {
    Managers live;
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : managers_)
        if (auto manager = weak.lock()) live.push_back(std::move(manager));
    return live;
}

bool LocationService::canDeliver() const {
    return servicesEnabled_ &&
           (status_ == kCLAuthorizationStatusAuthorizedAlways || status_ == kCLAuthorizationStatusAuthorizedWhenInUse);
}

bool LocationService::anyManagerListening() {
    // Asked after every fix: no list of the live managers is made for it.
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : managers_)
        if (auto manager = weak.lock(); manager && listens(*manager)) return true;
    return false;
}

double LocationService::instantOf(std::size_t index) const {
    return source_->fixes()[index].timestamp().timeIntervalSince1970() + offset_;
}

void LocationService::reschedule() {
    if (pendingDelivery_) RunLoop::main().cancel(*pendingDelivery_);
    pendingDelivery_.reset();
    if (!source_) return;
    // Fixes whose instant has gone by unheard are lost.
    const double now = NSDate::date().timeIntervalSince1970();
    const auto& fixes = source_->fixes();
    while (cursor_ < fixes.size() && instantOf(cursor_) < now - kSameInstant) ++cursor_;
    if (cursor_ == fixes.size() || !canDeliver() || !anyManagerListening()) return;
    pendingDelivery_ = RunLoop::main().postInputAt(instantOf(cursor_), [this, generation = generation_] {
        if (generation != generation_) return;
        pendingDelivery_.reset();  // the run loop has just taken it
        onDue();
    });
}

void LocationService::onDue() {
    // A delegate may replace the source while a batch is handled; this walk ends then.
    const auto source = source_;
    const double now = NSDate::date().timeIntervalSince1970();
    const auto& fixes = source->fixes();
    while (source_ == source && cursor_ < fixes.size() && instantOf(cursor_) <= now + kSameInstant) {
        const double instant = instantOf(cursor_);
        // Mostly one fix an instant: kept off the heap.
        boost::container::small_vector<CLLocation, 2> batch;
        while (cursor_ < fixes.size() && instantOf(cursor_) == instant)
            batch.push_back(fixes[cursor_++].withTimestamp(NSDate::dateWithTimeIntervalSince1970(instant)));
        handleBatch({batch.data(), batch.size()});
    }
    reschedule();
}

void LocationService::deliverLive(const CLLocation& fix) { handleBatch({&fix, 1}); }

void LocationService::handleBatch(std::span<const CLLocation> batch) {
    if (!canDeliver()) return;
    const CLLocation& newest = batch.back();
    // Measured only for a manager that monitors significant changes alone,
    // against the last fix handed out before this batch.
    const auto previous = lastLocation_;
    std::optional<bool> significantChange;
    auto significant = [&] {
        if (!significantChange)
            significantChange = significantMeters_ >= 0 &&
                                (!previous || (newest.distanceFromLocation(*previous) >= significantMeters_ &&
                                               newest.timestamp().timeIntervalSinceDate(previous->timestamp()) >=
                                                   significantSeconds_));
        return *significantChange;
    };
    // The manager's `location` is the new fix by the time its delegate hears of it.
    const auto newestShared = std::make_shared<CLLocation>(newest);
    for (const auto& manager : liveManagers()) {
        if (manager->isUpdatingLocation()) {
            lastLocation_ = newestShared;
            manager->deliver(batch);
        } else if (manager->isMonitoringSignificantLocationChanges() && significant()) {
            lastLocation_ = newestShared;
            manager->deliver({&newest, 1});
        }
    }
}
