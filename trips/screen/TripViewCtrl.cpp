/*
 * Runs the trip screen: it chooses between the trip view and the no-trip view and links them with
 * the store, the recording classes and the titles. Tracking callbacks, notifications and editor
 * results lead either to a fresh read through updateCurrentTrip or to handing a trip straight to
 * MainView. AppCentral holds the shared state: the default trip, the trip being recorded and a
 * reloaded flag. While that flag is false, the next appearance or return to the foreground reads
 * the store again. The callbacks rely on the parts that viewDidLoad builds.
 */
#include "trips/screen/TripViewCtrl.h"

#include <map>
#include <string>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "shell/rating/ReviewPromptController.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppNotifications.h"
#include "store/TableSupport.h"
#include "store/TripDataEx.h"
#include "store/logging/FileLogger.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/AutoTracker.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/recording/TripController.h"
#include "tracking/recording/TripUpdater.h"
#include "trips/screen/NoTripMainView.h"

namespace {
constexpr CGFloat kAddButtonHeight = 50;

// One analytics event per completed recorded trip, by its mileage type.
const std::map<std::string, std::string>& completedTripEvents() {
    // Looked up by the exact text of mileageRate_; a type that is not a key logs nothing.
    static const std::map<std::string, std::string> events = {
        {"Business", "autoTrip_business"},
        {"Personal", "autotTrip_personal"},
        {"Medical", "autoTrip_medical"},
        {"Charity", "autoTrip_charity"},
    };
    return events;
}
}  // namespace

// Weak pointers to this controller have expired here, so the observers are found by address.
TripViewCtrl::~TripViewCtrl() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void TripViewCtrl::viewDidLoad() {
    ZVParentViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setupNotification();
    view()->setBackgroundColor(AppConstants::app_background_color());
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    tripCtrl_ = TripController::create();

    auto self = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    autoTrackLocation_ = LocationTracker::create();
    autoTracker_ = AutoTracker::initWith(autoTrackLocation_);
    autoTracker_->setDelegate_(std::static_pointer_cast<AutoTrackingCoreDelegate>(self));
    // The detector gets a LocationTracker of its own, apart from the one given to the tracker.
    autoDetectLocation_ = LocationTracker::create();
    // A missing manager is logged as False, the same as one without background updates.
    auto manager = LocationTracker::sharedLocationManager();
    FileLogger::instance().writeToTextFileWithText(
        std::string("TripViewCtrl -> allowsBackgroundLocationUpdates ") +
        (manager && manager->allowsBackgroundLocationUpdates() ? "True" : "False"));
    autoDetector_ = AutoDetector::initWith(autoDetectLocation_);
    autoDetector_->setDelegate_(std::static_pointer_cast<AutoDetectorDelegate>(self));
    autoDetector_->setTripDataDBInterface(tripDBInterface_);
    autoDetector_->setTripController(tripCtrl_);
    // From now on the 30-second tick has a detector to start.
    AppCentral::instance().setAutoDetectorObj(autoDetector_);

    // Needs autoTracker_, which is given the button at the end.
    setupAutoTrackButton();
    auto navigation = navigationController();
    // Has to come before updateCurrentTrip, whose title goes out through TripUpdater. Without a
    // navigation controller a null bar is passed.
    TripUpdater::instance().setNavBar(navigation ? navigation->navigationBar() : nullptr, navigationItem(),
                                      tabBarItem());
    setupAddTripButtonInTabbar();
    // updateCurrentTrip below does the first load, so the flag is set to keep the first
    // viewWillAppear from reading the store again.
    AppCentral::instance().setIsMainViewReloaded(true);

    const CGRect frame = CGRectMake(0, 0, AppConstants::appScreenWidth(), view()->bounds().size.height);
    mainView_ = MainView::create(frame);
    mainView_->setParentViewCtrl(std::static_pointer_cast<ZVParentViewController>(self));
    mainView_->setDelegate(std::static_pointer_cast<MainViewDelegate>(self));
    view()->addSubview(mainView_);
    noTripMainView_ = NoTripMainView::create(frame);
    noTripMainView_->setHidden(true);
    view()->addSubview(noTripMainView_);

    updateCurrentTrip();
    ReviewPromptController().requestReviewPrompt();
}

void TripViewCtrl::setupNotification() {
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<TripViewCtrl> weak = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    // Ties a notification name to a member function. The stored callback holds the controller
    // weakly, so the registration does not keep it alive and a late call does nothing.
    auto on = [&](const std::string& name, void (TripViewCtrl::*handler)()) {
        center.addObserver(weak, name, [weak, handler](const NSNotification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
    };
    on(kAutoDetectSwitchChanged, &TripViewCtrl::autoDetSwitchChanged);
    on(kNewTripNotification, &TripViewCtrl::newTripNotification);
    on(kCompleteTripNotification, &TripViewCtrl::tripCompleteNotification);
    on(kUnitSwitchChanged, &TripViewCtrl::unitValueChangedNotification);
    on(UIApplicationWillEnterForegroundNotification, &TripViewCtrl::applicationWillEnterForeground);
    on(kAppRefreshNotification, &TripViewCtrl::restoreUpdateView);
    on(kUpdateTripNotification, &TripViewCtrl::updateTripNotification);
}

void TripViewCtrl::setupAutoTrackButton() {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 50));
    button->setImage(UIImage::imageNamed(AutoTracker::kImageOff), UIControlStateNormal);
    std::weak_ptr<TripViewCtrl> weak = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    button->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->autoTrackBtnTapped();
    });
    auto item = std::make_shared<UIBarButtonItem>(button);
    navigationItem()->setLeftBarButtonItem(item);
    // From here on the tracker alone sets the button's state and image.
    autoTracker_->setAutoTrackingButton(item);
}

void TripViewCtrl::viewWillAppear(bool animated) {
    ZVParentViewController::viewWillAppear(animated);
    // The size at viewDidLoad need not be the final one, so the frames are taken anew at each
    // appearance.
    const CGRect frame = CGRectMake(0, 0, AppConstants::appScreenWidth(), view()->bounds().size.height);
    mainView_->setFrame(frame);
    noTripMainView_->setFrame(frame);
    mainView_->setMainViewFrame(frame);
    noTripMainView_->checkAutoDetectButton();
    autoTracker_->updateAutoTrackingButton();
    // Shares the path of a return to the foreground: the store is read only if something cleared
    // the flag in the meantime.
    applicationWillEnterForeground();
}

void TripViewCtrl::updateCurrentTrip() {
    // Null when the store gives no trip. The default trip and MainView's trip are then cleared
    // too, an empty title is passed on and the no-trip view shows.
    tripDataEx_ = tripDBInterface_->getLastTrip();
    AppCentral::instance().setDefaultTripData(tripDataEx_);
    mainView_->setHidden(!tripDataEx_);
    noTripMainView_->setHidden(tripDataEx_ != nullptr);
    mainView_->setTripDataEx_(tripDataEx_);
    titleFrom(tripDataEx_);
    std::weak_ptr<MainView> main = mainView_;
    // The reload waits for a later turn of the main loop and uses the trip MainView holds by then.
    // It is queued without a trip too, because it also stops the loader that MainView started when
    // it was built.
    dispatch_async_main([main] {
        if (auto view = main.lock()) view->reloadData();
    });
}

void TripViewCtrl::updateCurrentTripLater() {
    // Merges a burst of requests into one read. If three calls raise the count to 7, 8 and 9
    // before the main loop turns, the first two blocks find 9 instead of their own number and only
    // the third updates.
    const unsigned long request = ++updateRequests_;
    std::weak_ptr<TripViewCtrl> weak = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    dispatch_async_main([weak, request] {
        auto self = weak.lock();
        if (self && self->updateRequests_ == request) self->updateCurrentTrip();
    });
}

void TripViewCtrl::titleFrom(const std::shared_ptr<TripDataEx>& trip) {
    TripUpdater::instance().updateNavTabbarTitle(trip && trip->tData_ ? trip->tData_->tripName_ : std::string());
}

void TripViewCtrl::setupAddTripButtonInTabbar() {
    // A second call leaves the first button in place, and without a tab bar no button is made.
    if (tabbarAddBtn_) return;
    auto tabs = tabBarController();
    if (!tabs || !tabs->tabBar()) return;
    tabbarAddBtn_ = std::make_shared<UIButton>(CGRectMake(0, 0, view()->bounds().size.width / 5, kAddButtonHeight));
    tabbarAddBtn_->setImage(UIImage::imageNamed("newTrip"), UIControlStateNormal);
    tabbarAddBtn_->setImage(UIImage::imageNamed("newTrip_mo"), UIControlStateHighlighted);
    tabbarAddBtn_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<TripViewCtrl> weak = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    tabbarAddBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->addTrip();
    });
    const auto& bar = tabs->tabBar();
    CGPoint center = bar->center();
    // Its top edge on the tab bar's top edge, whatever the bar's height.
    center.y -= (bar->frame().size.height - kAddButtonHeight) / 2;
    // With a bar 83 high centred at 800, the centre moves up by 16.5 to 783.5, and bar and button
    // both begin at 758.5. The button goes into the tab controller's view, over the bar and not
    // inside it.
    tabbarAddBtn_->setCenter(center);
    tabs->view()->addSubview(tabbarAddBtn_);
}

// Sized to the whole key window, because both callers add the editor to that window. The fallback
// to the controller's own bounds needs its view to be loaded.
std::shared_ptr<TripDetailsView> TripViewCtrl::makeEditor() const {
    auto window = AppConstants::keyWindow();
    const CGRect frame = window ? CGRectMake(0, 0, window->bounds().size.width, window->bounds().size.height)
                                : viewIfLoaded()->bounds();
    return TripDetailsView::create(frame);
}

void TripViewCtrl::addTrip() {
    auto editor = makeEditor();
    auto self = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    editor->setDelegate(std::static_pointer_cast<TripDetailsViewDelegate>(self));
    editor->setParentViewCtrl(std::static_pointer_cast<ZVParentViewController>(self));
    // No trip and edit off mark a new entry, in contrast to didEditTripTapped, which passes the
    // trip with edit on.
    editor->setTripDataEx(nullptr);
    editor->setTripType("ManualTrip");
    editor->setIsEdit(false);
    // The window holds the editor as a subview and so keeps it alive after this method returns;
    // without a key window it is dropped.
    if (auto window = AppConstants::keyWindow()) window->addSubview(editor);
}

void TripViewCtrl::didEditTripTapped(const std::shared_ptr<UIView>&, const std::shared_ptr<TripDataEx>& trip) {
    auto editor = makeEditor();
    auto self = std::static_pointer_cast<TripViewCtrl>(shared_from_this());
    editor->setDelegate(std::static_pointer_cast<TripDetailsViewDelegate>(self));
    editor->setIsEdit(true);
    editor->setTripDataEx(trip);
    editor->setParentViewCtrl(std::static_pointer_cast<ZVParentViewController>(self));
    if (auto window = AppConstants::keyWindow()) window->addSubview(editor);
}

void TripViewCtrl::autoTrackBtnTapped() { autoTracker_->checkAutoTracking(AppCentral::instance().getDefaultTripData()); }

// Follows the presented controllers from the root to the one that presents nothing further; null
// without a key window or a root.
std::shared_ptr<UIViewController> TripViewCtrl::topMostController() const {
    auto window = AppConstants::keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

void TripViewCtrl::autoDetSwitchChanged() {
    autoTracker_->updateAutoTrackingButton();
    noTripMainView_->checkAutoDetectButton();
}

void TripViewCtrl::newTripNotification() {
    updateCurrentTrip();
    autoTracker_->updateAutoTrackingButton();
}

void TripViewCtrl::tripCompleteNotification() {
    // A completion that comes while AppCentral still holds a trip being recorded leaves the
    // animation running.
    if (!AppCentral::instance().getAutoTrackedTrip()) mainView_->startTracking(false);
    updateCurrentTripLater();
}

// A trip was changed (the card's type and purpose, the editor's Save, a
// recorded step): the titles name the purpose of the trip the card shows, as
// it is now.
void TripViewCtrl::updateTripNotification() {
    if (mainView_) titleFrom(mainView_->tripDataEx_());
}

void TripViewCtrl::unitValueChangedNotification() { mainView_->reloadData(); }

void TripViewCtrl::applicationWillEnterForeground() {
    if (AppCentral::instance().isMainViewReloaded()) return;
    // Set before the queued read, so that an appearance and a foreground notification arriving
    // together ask for one read.
    AppCentral::instance().setIsMainViewReloaded(true);
    updateCurrentTripLater();
}

void TripViewCtrl::restoreUpdateView() {
    // Unlike a return to the foreground, this reads the store whatever the flag says.
    updateCurrentTripLater();
}

bool TripViewCtrl::didTripAdded(const std::shared_ptr<TripDataEx>& trip) {
    // A trip that cannot be saved changes nothing on screen, and the caller learns of it through
    // false.
    if (!trip || !tripDBInterface_->save(trip)) return false;
    tripDataEx_ = trip;
    AppCentral::instance().setDefaultTripData(trip);
    titleFrom(trip);
    mainView_->setTripDataEx_(trip);
    mainView_->reloadData();
    // Posted after the save because newTripNotification reads the store: the screen ends up with
    // whatever getLastTrip returns, which also becomes the default trip.
    NSNotificationCenter::defaultCenter().postNotificationName(kNewTripNotification);
    return true;
}

void TripViewCtrl::didTripUpdated(const std::shared_ptr<TripDataEx>& trip) {
    if (AppCentral::instance().isMainViewReloaded() || !trip) return;
    tripDBInterface_->update(trip);
    // MainView gets the trip before the post below, since updateTripNotification takes the title
    // from it.
    mainView_->setTripDataEx_(trip);
    tripDataEx_ = trip;
    std::weak_ptr<MainView> main = mainView_;
    dispatch_async_main([main] {
        if (auto view = main.lock()) view->reloadData();
    });
    NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification);
}

void TripViewCtrl::did_start_tripDataEx(const std::shared_ptr<TripDataEx>& trip, std::function<void(bool)> completion) {
    AppCentral::instance().setIsMainViewReloaded(false);
    AppCentral::instance().setDefaultTripData(trip);
    // Set before reloadData, because MainView asks AppCentral for this trip when it decides on the
    // pending state.
    AppCentral::instance().setAutoTrackedTrip(trip);
    tripDataEx_ = trip;
    titleFrom(trip);
    mainView_->setTripDataEx_(trip);
    mainView_->startTracking(true);
    mainView_->reloadData();
    if (completion) completion(true);
}

void TripViewCtrl::did_complete_trip(const std::shared_ptr<ZVLocation>&,
                                     std::function<void(const std::shared_ptr<TripDataEx>&)> completion) {
    mainView_->startTracking(false);
    // Fetched before it is cleared below, for the event, tripDataEx_ and the completion; it can be
    // null.
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    if (trip && trip->tData_) {
        auto event = completedTripEvents().find(trip->tData_->mileageRate_);
        if (event != completedTripEvents().end()) FIRAnalytics::logEventWithName(event->second);
    }
    // Queued, not run here: when the read happens, the recorded trip has been cleared below, so
    // the header shows the trip's own type and not the pending state.
    updateCurrentTripLater();
    tripDataEx_ = trip;
    AppCentral::instance().setAutoTrackedTrip(nullptr);
    // The history refreshes its addresses at the next return to the foreground.
    AppCentral::instance().setIsAddressReloaded(true);
    AppCentral::instance().setIsMainViewReloaded(false);
    if (completion) completion(trip);
}

void TripViewCtrl::did_update_distance(const std::shared_ptr<ZVDistance>& step) { applyDistanceStep(step); }

// The distance itself is not used; the call only marks the screen for a new read.
void TripViewCtrl::did_update_initial_distance(double) { AppCentral::instance().setIsMainViewReloaded(false); }

void TripViewCtrl::didStartTracking(bool started) {
    // Only a start marks the screen for a new read; a stop changes nothing but the animation.
    if (started) AppCentral::instance().setIsMainViewReloaded(false);
    mainView_->startTracking(started);
}

void TripViewCtrl::didUpdateDistance(const std::shared_ptr<ZVDistance>& step) { applyDistanceStep(step); }

void TripViewCtrl::didUpdateCompletedTrip() {
    // updateCurrentTrip does not touch the flag, so the next return to the foreground reads the
    // store once more.
    AppCentral::instance().setIsMainViewReloaded(false);
    updateCurrentTrip();
}

void TripViewCtrl::applyDistanceStep(const std::shared_ptr<ZVDistance>& step) {
    // Cleared ahead of the checks, so even a dropped step leads to a new read at the next return
    // to the foreground.
    AppCentral::instance().setIsMainViewReloaded(false);
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    // A pull without a fix, or one before the trip is recorded, moves nothing.
    if (!step || !trip || !trip->tData_ || trip->tData_->t_id_.empty()) return;
    {
        // The step with its route point in one transaction: it runs every
        // 10 s for hours.
        StoreBatch batch;
        mainView_->updateDistance(*step);
        TripUpdater::instance().updateTripRoute(step);
        TripUpdater::instance().writeToDB();
    }
    // Outside the braces, so the batch has ended before the observers run; this controller's own
    // one then renews the titles.
    NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification);
}
