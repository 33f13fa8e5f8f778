/*
 * Turns raw location deliveries into filtered steps in metres. didUpdateLocations() puts usable
 * fixes in buffer_ and arms the timers of the duty cycle, whose restart goes back through
 * startSequence(). A pull by calculateDistanceFromPrevLocation() empties the buffer, measures from
 * prevLoc_ and passes the step through updateDistance(), whose metres getDistance() later hands
 * out. The manager is shared and reports to the delegate set last, so a tracker has to be started
 * before it receives fixes. Lifecycle notifications switch between full and kilometre accuracy.
 */
#include "tracking/location/LocationTracker.h"

#include <cstdlib>
#include <mutex>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIApplication.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "store/AppSettingManager.h"
#include "store/Position.h"
#include "store/logging/FileLogger.h"
#include "tracking/location/TrackingAlerts.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
// Both periods run from the delivery that opens a cycle, so updates are on for 4 s and then off
// for about 8 s.
constexpr double kRestartInterval = 12.0;
constexpr double kUpdatePeriod = 4.0;
// Deliveries are refused while the buffer holds more than this many fixes.
constexpr std::size_t kBufferLimit = 6;
// Drawn numbers up to this one begin a background task: half of every ten.
constexpr int kBackgroundTaskDraw = 5;

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<CLLocationManager>& sharedManager() {
    static std::shared_ptr<CLLocationManager> manager;
    return manager;
}
std::shared_ptr<LocationTracker>& sharedTracker() {
    static std::shared_ptr<LocationTracker> tracker;
    return tracker;
}

// Always-on permission is asked for from system version 8 on. The desktop's
// own version is its kernel's, which says nothing of that: it is always asked there.
bool asksForAlwaysAuthorization() {
    const auto device = DeviceInfoProvider::current();
    const auto host = DeviceInfoProvider::host();
    if (device.machine == host.machine && device.systemVersion == host.systemVersion) return true;
    // Only the leading number is read: "13.5.1" gives 13.5, and text that does not start with a
    // number gives 0, which does not ask.
    return std::strtod(device.systemVersion.c_str(), nullptr) >= 8;
}

void showLocationServicesAlert() {
    presentTrackingAlert("Location Services", "You currently have all location services for this device disabled");
}
}  // namespace

LocationTracker::LocationTracker()
    : trackingParam_(TrackingParameters::instance()), shareModel_(LocationShareModel::sharedModel()) {}

// Registration needs weak_from_this(), which is empty inside the constructor, so it waits until a
// shared_ptr owns the tracker.
std::shared_ptr<LocationTracker> LocationTracker::create() {
    std::shared_ptr<LocationTracker> tracker(new LocationTracker());
    tracker->registerObservers();
    return tracker;
}

std::shared_ptr<LocationTracker> LocationTracker::instance() {
    std::lock_guard lock(sharedMutex());
    // create() runs with the lock held and the mutex is not recursive, so neither the constructor
    // nor registerObservers() may call instance() or sharedLocationManager().
    if (!sharedTracker()) sharedTracker() = create();
    return sharedTracker();
}

std::shared_ptr<CLLocationManager> LocationTracker::sharedLocationManager() {
    std::lock_guard lock(sharedMutex());
    auto& manager = sharedManager();
    if (!manager) {
        manager = std::make_shared<CLLocationManager>();
        manager->setDesiredAccuracy(kCLLocationAccuracyBestForNavigation);
        manager->setAllowsBackgroundLocationUpdates(true);
        manager->setPausesLocationUpdatesAutomatically(false);
        if (asksForAlwaysAuthorization()) manager->requestAlwaysAuthorization();
    }
    return manager;
}

void LocationTracker::resetShared() {
    std::lock_guard lock(sharedMutex());
    sharedManager().reset();
    sharedTracker().reset();
}

void LocationTracker::registerObservers() {
    auto& center = NSNotificationCenter::defaultCenter();
    // The handlers hold the tracker weakly, so being registered does not keep it alive, and a
    // notification after its end does nothing.
    std::weak_ptr<LocationTracker> weak = weak_from_this();
    auto on = [&](const std::string& name, void (LocationTracker::*handler)()) {
        center.addObserver(weak, name, [weak, handler](const NSNotification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
    };
    on(UIApplicationDidEnterBackgroundNotification, &LocationTracker::applicationEnterBackground);
    on(kBgExpirationHandlerNotification, &LocationTracker::backgroundTaskExpireCb);
    on(UIApplicationWillTerminateNotification, &LocationTracker::applicationWillTerminate);
    on(UIApplicationWillResignActiveNotification, &LocationTracker::applicationWillResignActive);
}

void LocationTracker::startSequence() {
    // A restart within the duty cycle skips this block and keeps the fixes that wait for the next
    // pull.
    if (stoppedSinceLastStart_) {
        // Fixes from before the stop would anchor the first step of this run far
        // from where the device is now.
        stoppedSinceLastStart_ = false;
        buffer_.clear();
        myLastLocation_ = myLocation_ = CLLocationCoordinate2D{};
        myLastLocationAccuracy_ = myLocationAccuracy_ = 0;
    }
    auto manager = sharedLocationManager();
    // Taking over as delegate also makes this tracker the owner that stopLocationTracking() looks
    // for before it stops the shared updates.
    manager->setDelegate(shared_from_this());
    manager->setDesiredAccuracy(kCLLocationAccuracyBestForNavigation);
    manager->setDistanceFilter(kCLDistanceFilterNone);
    manager->setAllowsBackgroundLocationUpdates(true);
    manager->setPausesLocationUpdatesAutomatically(false);
    if (asksForAlwaysAuthorization()) manager->requestAlwaysAuthorization();
    manager->startMonitoringSignificantLocationChanges();
    manager->startUpdatingLocation();
}

void LocationTracker::startLocationTracking2() { startSequence(); }

void LocationTracker::startLocationTracking() {
    if (!CLLocationManager::locationServicesEnabled()) {
        showLocationServicesAlert();
        return;
    }
    const auto status = CLLocationManager::authorizationStatus();
    // A permission not yet decided passes here, because the start sequence is where it is asked
    // for.
    if (status == kCLAuthorizationStatusRestricted || status == kCLAuthorizationStatusDenied) return;
    auto& logger = FileLogger::instance();
    logger.writeToTextFileWithText("LocationTracker -> startLocationTracking");
    startSequence();
    logger.writeToTextFileWithText(
        stringWithFormat("allowsBackgroundLocationUpdates %s",
                         sharedLocationManager()->allowsBackgroundLocationUpdates() ? "True" : "False"));
}

void LocationTracker::stopLocationTracking() {
    // A pending restart would otherwise switch the updates on again up to 12 s after the stop.
    // prevMeters_ is not cleared, so metres not yet read can still be fetched with getDistance().
    if (restartTimer_) restartTimer_->invalidate();
    restartTimer_.reset();
    totalSkippedMeters_ = 0;
    accumulatedMeters_ = 0;
    prevLoc_.reset();
    stoppedSinceLastStart_ = true;
    // Another tracker may be running on the shared updates; they are its to stop.
    auto manager = sharedLocationManager();
    if (manager->delegate().get() == static_cast<CLLocationManagerDelegate*>(this)) manager->stopUpdatingLocation();
}

std::shared_ptr<ZVDistance> LocationTracker::calculateDistanceFromPrevLocation() {
    auto best = findBestLocation(sharedLocationManager()->location());
    // Leaving before prevLoc_ changes means the next usable fix is measured from the last good
    // one, not from an empty position.
    if (!best || !hasPosition(best->coordinate())) return nullptr;
    // The first pull after a start measures from the fix to itself: it returns a step of 0 metres
    // and only sets the anchor.
    if (!prevLoc_) prevLoc_ = best;
    const double meters = prevLoc_->distanceFromLocation(*best);
    prevLoc_ = best;
    auto step = std::make_shared<ZVDistance>();
    step->latitude_ = best->coordinate().latitude;
    step->longitude_ = best->coordinate().longitude;
    step->date_ = NSDate::date();
    step->distance_ = updateDistance(meters);
    return step;
}

std::shared_ptr<CLLocation> LocationTracker::findBestLocation(const std::shared_ptr<CLLocation>&) {
    std::shared_ptr<ZVLocation> best;
    for (const auto& fix : buffer_)
        if (!best || fix->accuracy_ <= best->accuracy_) best = fix;
    if (best) {
        myLocation_ = CLLocationCoordinate2D{best->latitude_, best->longitude_};
        myLocationAccuracy_ = best->accuracy_;
    } else {
        // The last accepted fix need not be the best one of the previous pull, so a pull with an
        // empty buffer can still measure a step. If A (accuracy 5) and then B (accuracy 20)
        // arrived, one pull answers A and the next, with nothing new, B.
        myLocation_ = myLastLocation_;
        myLocationAccuracy_ = myLastLocationAccuracy_;
    }
    // Emptying also makes room: didUpdateLocations() refuses deliveries while the buffer is over
    // its limit.
    buffer_.clear();
    return std::make_shared<CLLocation>(myLocation_.latitude, myLocation_.longitude);
}

// The limit itself does not count. With a default distance of 10, steps of 4, 15 and 10 return 0,
// 15 and 0, add 15 to both running sums and 14 to the skipped metres.
double LocationTracker::updateDistance(double meters) {
    if (meters > trackingParam_->defaultDistance()) {
        preDistance_ = meters;
        prevMeters_ += meters;
        accumulatedMeters_ += meters;
        return meters;
    }
    // A short step is lost for good: the next one starts from the new fix.
    if (meters > 0) totalSkippedMeters_ += meters;
    return 0;
}

// Reading empties the sum, so two readers of one tracker would split the metres between them.
// accumulatedMeters_ is separate and runs on until resetDistance() or a stop.
double LocationTracker::getDistance() {
    const double meters = prevMeters_;
    prevMeters_ = 0;
    return meters;
}

void LocationTracker::restartLocationUpdates() {
    if (restartTimer_) restartTimer_->invalidate();
    // An empty restartTimer_ is what lets the next delivery open a new cycle; left set, it would
    // make didUpdateLocations() return before arming either timer.
    restartTimer_.reset();
    startSequence();
}

// Pauses the standard updates only; the significant-change monitoring begun by the start sequence
// is left on.
void LocationTracker::stopLocationUpdates() { sharedLocationManager()->stopUpdatingLocation(); }

bool LocationTracker::isTrackingAuthorized() {
    const auto status = CLLocationManager::authorizationStatus();
    if (CLLocationManager::locationServicesEnabled() && status != kCLAuthorizationStatusRestricted &&
        status != kCLAuthorizationStatusDenied)
        return true;
    showLocationServicesAlert();
    return false;
}

void LocationTracker::didUpdateLocations(const std::shared_ptr<CLLocationManager>&,
                                         const std::vector<std::shared_ptr<CLLocation>>& locations) {
    // The size is tested once for the whole delivery, not for each fix: with 6 fixes held, a
    // delivery of 5 is still taken and leaves 11.
    if (buffer_.size() <= kBufferLimit) {
        for (const auto& fix : locations) {
            if (!fix) continue;
            const double accuracy = fix->horizontalAccuracy();
            const auto where = fix->coordinate();
            // Core Location marks an invalid position with a negative accuracy. Zero is refused
            // too, as is a value equal to the default accuracy, and the point 0, 0 counts as no
            // position.
            if (accuracy > 0 && accuracy < trackingParam_->defaultAccuracy() &&
                !(where.latitude == 0 && where.longitude == 0)) {
                // Follows the newest accepted fix, however coarse; choosing by accuracy is left to
                // the pull.
                myLastLocation_ = where;
                myLastLocationAccuracy_ = accuracy;
                auto accepted = std::make_shared<ZVLocation>();
                accepted->latitude_ = where.latitude;
                accepted->longitude_ = where.longitude;
                accepted->accuracy_ = accuracy;
                buffer_.push_back(std::move(accepted));
            }
        }
    }
    // A set timer means that a cycle is under way: further deliveries only fill the buffer and do
    // not push the restart back.
    if (restartTimer_) return;
    if (numAlgo_.getNext() <= kBackgroundTaskDraw) {
        bgTask_ = BackgroundTaskManager::sharedBackgroundTaskManager();
        bgTask_->beginNewBackgroundTask();
    }
    std::weak_ptr<LocationTracker> weak = weak_from_this();
    restartTimer_ = NSTimer::scheduledTimerWithTimeInterval(kRestartInterval, false, [weak](NSTimer&) {
        if (auto self = weak.lock()) self->restartLocationUpdates();
    });
    // With continuous updates there is no pause, but the restart timer armed above still repeats
    // the start sequence.
    if (alwaysUpdate_) return;
    if (stopTimer_) stopTimer_->invalidate();
    stopTimer_ = NSTimer::scheduledTimerWithTimeInterval(kUpdatePeriod, false, [weak](NSTimer&) {
        if (auto self = weak.lock()) self->stopLocationUpdates();
    });
}

void LocationTracker::didFailWithError(const std::shared_ptr<CLLocationManager>&,
                                       const std::shared_ptr<NSError>& error) {
    // Other errors pass in silence, so a failure to get a fix shows the user nothing.
    if (!error || error->code() != kCLErrorNetwork) return;
    presentTrackingAlert("Network Error", "Network error due to timeout, interrupted connection, or unreachable host.");
}

// Standard updates are not stopped here, only made coarse; the next startSequence() sets the best
// accuracy again.
void LocationTracker::coarseAndSignificantOnly() {
    auto manager = sharedLocationManager();
    manager->setDesiredAccuracy(kCLLocationAccuracyKilometer);
    manager->startMonitoringSignificantLocationChanges();
}

void LocationTracker::applicationWillResignActive() { coarseAndSignificantOnly(); }

void LocationTracker::applicationWillTerminate() { coarseAndSignificantOnly(); }

void LocationTracker::applicationEnterBackground() {
    // Resigning active has lowered the accuracy by the time the application enters the background,
    // so the full sequence runs again to restore it.
    startSequence();
    bgTask_ = BackgroundTaskManager::sharedBackgroundTaskManager();
    bgTask_->beginNewBackgroundTask();
}

void LocationTracker::backgroundTaskExpireCb() {
    // Only the alert depends on the setting; the notification and the drop to coarse accuracy
    // follow in either case.
    if (AppSettingManager::isAutoDetect()) AppNotificationSettings::instance().scheduleAppTerminateAlert();
    FIRAnalytics::logEventWithName("AppDelegate_AutoStart_Background");
    NSNotificationCenter::defaultCenter().postNotificationName(kExpiredTripCompleteNotification);
    coarseAndSignificantOnly();
}
