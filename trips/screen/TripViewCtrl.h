#pragma once
#include <functional>
#include <memory>

#include "shell/controls/ZVParentViewController.h"
#include "tracking/detection/AutoDetectorDelegate.h"
#include "tracking/detection/AutoTrackingCoreDelegate.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/screen/MainView.h"

class AutoDetector;
class AutoTracker;
class LocationTracker;
class NoTripMainView;
class TripController;
class TripDataDBInterface;
class UIButton;

// The first tab: the current trip (the one being recorded, else the latest)
// with its summary and map, or the empty screen. It makes and owns the
// tracking objects when its view loads, so detection can run from then on,
// and turns their reports into what the screen and the store show. The tab
// bar makes it with std::make_shared<TripViewCtrl>() inside a navigation
// controller; its view must load (it does when the tab is shown, or through
// loadViewIfNeeded) before detection can start.
class TripViewCtrl : public ZVParentViewController,
                     public MainViewDelegate,
                     public AutoDetectorDelegate,
                     public AutoTrackingCoreDelegate,
                     public TripDetailsViewDelegate {
public:
    ~TripViewCtrl() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateCurrentTrip();
    void setupAddTripButtonInTabbar();
    void addTrip();
    void autoTrackBtnTapped();
    std::shared_ptr<UIViewController> topMostController() const;

    // Notification handlers.
    void autoDetSwitchChanged();
    void newTripNotification();
    void tripCompleteNotification();
    void unitValueChangedNotification();
    void updateTripNotification();
    void applicationWillEnterForeground();
    void restoreUpdateView();

    // MainViewDelegate
    void didEditTripTapped(const std::shared_ptr<UIView>& sender, const std::shared_ptr<TripDataEx>& trip) override;
    // TripDetailsViewDelegate
    bool didTripAdded(const std::shared_ptr<TripDataEx>& trip) override;
    void didTripUpdated(const std::shared_ptr<TripDataEx>& trip) override;
    // AutoDetectorDelegate
    void did_start_tripDataEx(const std::shared_ptr<TripDataEx>& trip, std::function<void(bool)> completion) override;
    void did_complete_trip(const std::shared_ptr<ZVLocation>& end,
                           std::function<void(const std::shared_ptr<TripDataEx>&)> completion) override;
    void did_update_distance(const std::shared_ptr<ZVDistance>& step) override;
    void did_update_initial_distance(double meters) override;
    // AutoTrackingCoreDelegate
    void didStartTracking(bool started) override;
    void didUpdateDistance(const std::shared_ptr<ZVDistance>& step) override;
    void didUpdateCompletedTrip() override;

    const std::shared_ptr<MainView>& mainView() const { return mainView_; }
    const std::shared_ptr<NoTripMainView>& noTripMainView() const { return noTripMainView_; }
    const std::shared_ptr<TripDataEx>& tripDataEx() const { return tripDataEx_; }
    const std::shared_ptr<AutoDetector>& autoDetector() const { return autoDetector_; }
    const std::shared_ptr<AutoTracker>& autoTracker() const { return autoTracker_; }
    const std::shared_ptr<UIButton>& tabbarAddBtn() const { return tabbarAddBtn_; }
    const std::shared_ptr<LocationTracker>& autoTrackLocation() const { return autoTrackLocation_; }
    const std::shared_ptr<LocationTracker>& autoDetectLocation() const { return autoDetectLocation_; }

private:
    void setupNotification();
    void setupAutoTrackButton();
    // One live step: the recorded trip moves on, its route grows, and the
    // history hears of it.
    void applyDistanceStep(const std::shared_ptr<ZVDistance>& step);
    std::shared_ptr<TripDetailsView> makeEditor() const;
    void titleFrom(const std::shared_ptr<TripDataEx>& trip);
    // updateCurrentTrip on the main queue. Requests made before it runs share
    // one read: only the last queued runs, so the store (a finished trip's
    // whole route included) is read once, after everything queued before it.
    void updateCurrentTripLater();

    std::shared_ptr<MainView> mainView_;
    std::shared_ptr<NoTripMainView> noTripMainView_;
    std::shared_ptr<TripDataEx> tripDataEx_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<TripController> tripCtrl_;
    std::shared_ptr<AutoTracker> autoTracker_;
    std::shared_ptr<AutoDetector> autoDetector_;
    std::shared_ptr<UIButton> tabbarAddBtn_;
    std::shared_ptr<LocationTracker> autoTrackLocation_;
    std::shared_ptr<LocationTracker> autoDetectLocation_;
    unsigned long updateRequests_ = 0;
};
