/*
 * Shows one trip as a header over a card and writes changes to that trip back to the store. Live
 * steps, an edited trip, a chosen mileage type and pull-to-refresh set or change tripDataEx_m and
 * then run setupMainViewData, which computes a summary from the trip and hands it to both parts.
 * setTripDataEx_ only keeps the trip, so reloadData must follow it. Delayed and callback code
 * holds the view weakly and does nothing once it is gone.
 */
#include "trips/screen/MainView.h"

#include "catalog/services/TripChoices.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIRefreshControl.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVParentViewController.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppNotifications.h"
#include "store/LocationRecords.h"
#include "store/PlaceData.h"
#include "store/TripDataEx.h"
#include "store/ZVDistance.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/LocationCategoryTable.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/rates/TripDistanceCalculator.h"

namespace {
constexpr CGFloat kCardGap = 20;
// setMainViewFrame uses this gap in place of kCardGap: with the header ending at 240, the card's
// top moves from 260 in build to 268.
constexpr CGFloat kCardGapAfterFirstAppearance = 28;
constexpr CGFloat kLoaderSize = 90;

std::optional<Decimal> decimalOf(double value) { return Decimal::fromDouble(value); }
}  // namespace

std::shared_ptr<MainView> MainView::create(CGRect frame) {
    auto view = std::make_shared<MainView>(Token{}, frame);
    // build calls shared_from_this, which works only once a shared_ptr owns the object, so it
    // cannot run in the constructor.
    view->build();
    return view;
}

MainView::MainView(Token, CGRect frame) : UIView(frame) {}

// By now the weak pointers to this view have expired, so the observer is taken out by its address.
MainView::~MainView() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void MainView::build() {
    setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<MainView> weak = std::static_pointer_cast<MainView>(shared_from_this());
    NSNotificationCenter::defaultCenter().addObserver(weak, kCurrencyUpdateNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->notifyCurrencyUpdate();
    });
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    location_cat_table_ = std::make_shared<LocationCategoryTable>();

    const CGRect area = bounds();
    scrollView_ = std::make_shared<UIScrollView>(area);
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(weak.lock()));
    scrollView_->setBackgroundColor(UIColor::clearColor());
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setAlwaysBounceHorizontal(false);
    scrollView_->setBounces(true);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setPagingEnabled(false);
    addSubview(scrollView_);

    refreshControl_ = std::make_shared<UIRefreshControl>();
    refreshControl_->setTintColor(AppConstants::app_theme_color());
    refreshControl_->addTarget(UIControlEventValueChanged, [weak](const auto&) {
        if (auto self = weak.lock()) self->refreshPie();
    });
    scrollView_->addSubview(refreshControl_);

    pieChartView_ = MainPieChartView::create(CGRectMake(0, kHeaderTop, area.size.width, kHeaderHeight));
    pieChartView_->setDelegate(std::static_pointer_cast<MainPieChartViewDelegate>(weak.lock()));
    scrollView_->addSubview(pieChartView_);
    // The top comes to 260 and the card fills the rest: in a frame 700 high it is 440 high and
    // ends at 700, and the content size becomes 750, 50 more than the frame.
    const CGFloat cardTop = kHeaderTop + kHeaderHeight + kCardGap;
    mainDetailsView_ = MainDetailsView::create(CGRectMake(0, cardTop, area.size.width, area.size.height - cardTop));
    mainDetailsView_->setDelegate_(std::static_pointer_cast<MainDetailsViewDelegate>(weak.lock()));
    scrollView_->addSubview(mainDetailsView_);
    scrollView_->setContentSize(CGSizeMake(area.size.width, CGRectGetMaxY(mainDetailsView_->frame()) + 50));

    loaderView_ = ZVLoaderView::create(CGRectMake((area.size.width - kLoaderSize) / 2,
                                                  (area.size.height - kLoaderSize) / 3, kLoaderSize, kLoaderSize));
    addSubview(loaderView_);
    // The loader runs from creation on; setupMainViewData stops it, at once without a trip and
    // after a delay with one.
    loaderView_->startLoader();
}

void MainView::setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) {
    parentVc_ = parent;
    mainDetailsView_->setParentViewCtrl(std::move(parent));
}

void MainView::setMainViewFrame(CGRect frame) {
    setFrame(frame);
    scrollView_->setFrame(bounds());
    scrollView_->setContentSize(
        CGSizeMake(bounds().size.width, CGRectGetMaxY(mainDetailsView_->frame()) + 50));
    const CGFloat top = CGRectGetMaxY(pieChartView_->frame()) + kCardGapAfterFirstAppearance;
    mainDetailsView_->setFrame(CGRectMake(0, top, bounds().size.width, bounds().size.height - top));
}

void MainView::reloadData() {
    loaderView_->startLoader();
    setupMainViewData(tripDataEx_m);
}

std::shared_ptr<MainViewData> MainView::setupMainViewData(const std::shared_ptr<TripDataEx>& trip) {
    // Without a trip the header and the card keep what they showed; only the loader is stopped
    // here, since the delayed stop below is not reached.
    if (!trip) {
        stopLoader();
        return nullptr;
    }
    auto summary = TripDistanceCalculator::calculate(trip);
    // The card gets the trip and its summary before refreshMapView, so that the map work can start
    // from the new trip.
    mainDetailsView_->setTripDataEx(trip);
    mainDetailsView_->setMainViewData(summary);
    // No map work while the application is in the background.
    if (UIApplication::sharedApplication().applicationState() != UIApplicationStateBackground)
        mainDetailsView_->refreshMapView();
    pieChartView_->setMainViewData_(summary);
    // The test is whether a trip is being recorded at all, not whether it is this one; the header
    // then takes the pending state in place of the trip's own type.
    if (AppCentral::instance().getAutoTrackedTrip())
        pieChartView_->setPendingMileageRate();
    else if (trip->tData_)
        pieChartView_->setMileageRate(trip->tData_->mileageRate_, trip->tData_->tripName_);
    pieChartView_->reloadPieData();
    std::weak_ptr<MainView> weak = std::static_pointer_cast<MainView>(shared_from_this());
    dispatch_after_main(kLoaderStopDelay, [weak] {
        if (auto self = weak.lock()) self->stopLoader();
    });
    return summary;
}

void MainView::startTracking(bool tracking) { pieChartView_->activityAnimate(tracking); }

void MainView::updateDistance(const ZVDistance& step) {
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    // A step before the trip is recorded has nothing to extend.
    if (!trip || !trip->tData_ || trip->tData_->t_id_.empty()) return;
    auto& data = *trip->tData_;
    // A trip without a destination gets one at its first step, and later steps move that same
    // object.
    if (!trip->destinationPlaceData_) trip->destinationPlaceData_ = std::make_shared<PlaceData>();
    trip->destinationPlaceData_->latitude_ = decimalOf(step.latitude_);
    trip->destinationPlaceData_->longitude_ = decimalOf(step.longitude_);
    trip->destinationPlaceData_->coordinate_ = {step.latitude_, step.longitude_};
    data.endDate_ = step.date_;
    // Automatic trips had their end odometer set when recording began.
    if (data.trip_type_ == "ManualTrip") {
        // The step's own distance is converted to the user's unit and added to the reading, a
        // missing reading counting as 0: 1200.0 and a step worth 0.4 give 1200.4. meters_ below is
        // replaced by acc_distance_ instead, not added to.
        auto added = decimalOf(ZVMetricConvertor::getMetersConverted(step.distance_));
        data.endOdometer_ = data.endOdometer_.value_or(Decimal()) + added.value_or(Decimal());
        if (trip->vehicleData_) trip->vehicleData_->odometer_ = data.endOdometer_;
    }
    data.meters_ = decimalOf(step.acc_distance_);
    tripDataEx_m = trip;
    // The argument is evaluated first, so the screen is refreshed and the summary it returns is
    // then stored with the step.
    tripDBInterface_->updateLiveStep(trip, setupMainViewData(trip));
}

void MainView::stopLoader() { loaderView_->stopLoader(); }

void MainView::refreshPie() {
    std::weak_ptr<MainView> weak = std::static_pointer_cast<MainView>(shared_from_this());
    dispatch_after_main(kRefreshDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The trip is read when the delay ends, so changes stored during the wait are included.
        // With no trip left the map is skipped, but the header still refreshes and the control
        // still ends its refresh.
        self->tripDataEx_m = self->tripDBInterface_->getLastTrip();
        self->setupMainViewData(self->tripDataEx_m);
        self->pieChartView_->refreshPie();
        if (self->tripDataEx_m) self->mainDetailsView_->refreshMapView();
        self->refreshControl_->endRefreshing();
    });
}

void MainView::notifyCurrencyUpdate() { pieChartView_->reloadPieData(); }

void MainView::didEditButtonTapped(const std::shared_ptr<UIView>& sender) {
    if (auto delegate = delegate_.lock()) delegate->didEditTripTapped(sender, tripDataEx_m);
}

void MainView::didMileageButtonTapped(const std::shared_ptr<UIView>& sender) {
    auto window = this->window();
    if (!window || !tripDataEx_m || !tripDataEx_m->tData_) return;
    // A null target converts the button's frame to window coordinates, needed because the picker
    // is laid over the window and not into the scrolled content.
    const CGRect button = sender->superview()->convertRect(sender->frame(), nullptr);
    const auto& trip = *tripDataEx_m->tData_;
    mileRateView_ = MileageRateView::create(AppConstants::appPageFrame(), CGRectMake(53, button.origin.y + 15, 90, 25),
                                            trip.startDate_.value_or(NSDate::date()), trip.mileageRate_,
                                            trip.tripName_);
    mileRateView_->setDelegate_(std::static_pointer_cast<MainView>(shared_from_this()));
    mileRateView_->setParentVc(parentVc_);
    window->addSubview(mileRateView_);
}

void MainView::didSelectMileageRate(const std::string& mileageType, const std::string& purpose) {
    // Lets go of the picker before the checks, so that it is released even when there is no trip
    // to change.
    mileRateView_.reset();
    if (!tripDataEx_m || !tripDataEx_m->tData_) return;
    TripChoices::takeMileageTypeForStoredTrip(tripDataEx_m, mileageType, purpose);
    setupMainViewData(tripDataEx_m);
    // setupMainViewData sets the pending state while a trip is being recorded, so the chosen type
    // has to be set after it.
    pieChartView_->setMileageRate(mileageType, purpose);
    setDefaultLocationCategory(tripDataEx_m);
}

void MainView::didStartEndCloseAnimation(bool started) { pieChartView_->showHideMileageLabel(started); }

// The trip must not be null; didSelectMileageRate tests it before the call.
void MainView::setDefaultLocationCategory(const std::shared_ptr<TripDataEx>& trip) {
    location_cat_table_->insertFor(*trip);
}

void MainView::didUpdateTripDataEx(const std::shared_ptr<TripDataEx>& trip) {
    if (!trip) return;
    tripDataEx_m = trip;
    // The store is updated before the notification goes out, so an observer that reads it finds
    // the change. tripDataEx_m is already set by then as well, because TripViewCtrl takes its
    // title from it.
    tripDBInterface_->update(trip);
    reloadData();
    NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification);
}
