#pragma once
#include <memory>

class NSManagedObjectContext;
class AppDelegateStore;
// Owned by higher layers (the shell, the trip screens, tracking); the state
// object only keeps them, so it needs no more than their names.
class RootViewCtrl;
class TripDataEx;
class AutoDetector;
class UIViewController;

// The one application-wide state object. It does no work of its own: setters
// store what they are given (nullptr allowed), getters return it.
class AppCentral {
public:
    static AppCentral& instance();
    // A new, empty state object (tests; the process keeps one for its life).
    static void resetInstance();

    void setContext(std::shared_ptr<NSManagedObjectContext> ctx) { ctx_ = std::move(ctx); }
    std::shared_ptr<NSManagedObjectContext> getContext() const { return ctx_; }
    void setDelegate(std::shared_ptr<AppDelegateStore> ad) { ad_ = std::move(ad); }
    std::shared_ptr<AppDelegateStore> getDelegate() const { return ad_; }
    void setRootViewCtrl(std::shared_ptr<RootViewCtrl> root) { rootViewCtrl_ = std::move(root); }
    std::shared_ptr<RootViewCtrl> getRootViewCtrl() const { return rootViewCtrl_; }
    void setDefaultTripData(std::shared_ptr<TripDataEx> trip) { tripDataEx_ = std::move(trip); }
    std::shared_ptr<TripDataEx> getDefaultTripData() const { return tripDataEx_; }
    void setAutoTrackedTrip(std::shared_ptr<TripDataEx> trip) { autoTrackedTripDataEx_ = std::move(trip); }
    std::shared_ptr<TripDataEx> getAutoTrackedTrip() const { return autoTrackedTripDataEx_; }
    void setAutoDetectorObj(std::shared_ptr<AutoDetector> detector) { autoDetector_ = std::move(detector); }
    std::shared_ptr<AutoDetector> getAutoDetectorObj() const { return autoDetector_; }
    // True while the user records a trip by hand: automatic detection waits for its end.
    void setIsUserTrackingOn(bool on) { isUserTrackingOn_ = on; }
    bool isUserTrackingOn() const { return isUserTrackingOn_; }
    // True while a drive is replayed to the application: automatic detection
    // runs whatever the person's setting, which stays as they left it.
    void setIsDetectionForced(bool on) { isDetectionForced_ = on; }
    bool isDetectionForced() const { return isDetectionForced_; }
    void setMeters(double meters) { meters_ = meters; }
    double getMeters() const { return meters_; }
    void setIsHistoryDataReloaded(bool v) { isHistoryReloaded_ = v; }
    bool isHistoryReloaded() const { return isHistoryReloaded_; }
    void setIsAddressReloaded(bool v) { isAddressReloaded_ = v; }
    bool isAddressReloaded() const { return isAddressReloaded_; }
    void setIsMainViewReloaded(bool v) { isTripViewReloaded_ = v; }
    bool isMainViewReloaded() const { return isTripViewReloaded_; }

    // The controller on top of the screen: from the root controller of the
    // application delegate's window along the chain of presented controllers.
    // Popups, alerts and pickers present from it.
    std::shared_ptr<UIViewController> currentTopViewController() const;

private:
    std::shared_ptr<NSManagedObjectContext> ctx_;
    std::shared_ptr<AppDelegateStore> ad_;
    std::shared_ptr<RootViewCtrl> rootViewCtrl_;
    std::shared_ptr<TripDataEx> tripDataEx_;
    double meters_ = 0;
    std::shared_ptr<TripDataEx> autoTrackedTripDataEx_;
    bool isHistoryReloaded_ = false;
    bool isAddressReloaded_ = false;
    bool isTripViewReloaded_ = false;
    bool isUserTrackingOn_ = false;
    bool isDetectionForced_ = false;
    std::shared_ptr<AutoDetector> autoDetector_;
};
