/*
 * Runs the trip list page: it reads the trips of the chosen day, month or year, shows them with a
 * search, a sort order and the year's totals, and stores the edits made from a row. readPeriod
 * returns light entries, and readParts completes an entry when its places, vehicle or expenses are
 * needed. The table shows tripDataArr_, or during a search filteredList_, whose entries come from
 * the same list. Row popups answer by trip id, not by row, since rows can move meanwhile. Much of
 * the work is queued through later(), which drops it if the controller is gone.
 */
#include "trips/history/HistoryViewController.h"

#include <algorithm>
#include <unordered_set>

#include "catalog/services/TripChoices.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIWindow.h"
#include "reports/ReportPeriodKind.h"
#include "shell/controls/MileConstants.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/loaders/ZVRefreshControl.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"
#include "store/TripData.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/LocationCategoryTable.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/repository/TripDataExProcessor.h"
#include "store/tables/PlaceDataTable.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/recording/TripUpdater.h"
#include "trips/history/HistoryNibs.h"
#include "trips/history/HistoryYearTotals.h"

namespace {

// One swipe of a row. The states differ from each other, as the cell is given one gesture for each
// of them.
struct SwipeType {
    int state;
    const char* type;
    const char* image;
};
// The type string is the text under the icon, picks the colour and is also the mileage type given
// to the trip, so rewording it here changes what gets stored.
constexpr SwipeType kSwipes[] = {
    {1, "Business", "g_business.png"},
    {2, "Personal", "g_others.png"},
    {4, "Medical", "g_medical.png"},
    {8, "Charity", "g_charity.png"},
};

// Any name other than the first three gets the charity colour, so a new entry in kSwipes needs its
// own line here.
std::shared_ptr<UIColor> swipeColor(const std::string& type) {
    if (type == "Business") return MileConstants::businessStripColor();
    if (type == "Personal") return MileConstants::personalStripColor();
    if (type == "Medical") return MileConstants::medicalStripColor();
    return MileConstants::charityTextColor();
}

// A type outside these four gives null, and didSelectMileageRate then logs no event.
const char* classificationEvent(const std::string& type) {
    if (type == "Business") return "history_business";
    if (type == "Personal") return "history_personal";
    if (type == "Medical") return "history_medical";
    if (type == "Charity") return "history)charity";
    return nullptr;
}

// Gives an empty id for a null trip or one without data. Two such trips compare as equal, so
// callers that look for a trip should rule out the empty id first.
std::string idOf(const std::shared_ptr<TripDataEx>& trip) {
    return trip && trip->tData_ ? trip->tData_->t_id_ : std::string();
}

bool isRecorded(const std::string& tripId) {
    auto tracked = AppCentral::instance().getAutoTrackedTrip();
    // Without the test for an empty id, a trip without one would equal the empty id of "no
    // recording" and would count as being recorded.
    return !tripId.empty() && idOf(tracked) == tripId;
}

// The view shown under a swipe: the type's icon over its name, both in the
// name's white, which stands out on every type's colour.
std::shared_ptr<UIView> swipeView(const std::string& title, const std::string& image) {
    const auto ink = UIColor::colorWithWhite(0.95, 1);
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 120, 80));
    view->setBackgroundColor(UIColor::clearColor());
    auto icon = std::make_shared<UIImageView>(CGRectMake(0, 0, 120, 50));
    // If the image is not found, the icon's area stays blank and the name below it still tells the
    // types apart.
    if (auto picture = UIImage::imageNamed(image)) icon->setImage(picture->imageWithTintColor(ink));
    icon->setContentMode(UIViewContentModeScaleAspectFit);
    view->addSubview(icon);
    auto label = std::make_shared<UILabel>(CGRectMake(0, 50, 120, 30));
    label->setText(title);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(ink);
    label->setFont(UIFont::fontWithName("Avenir-Medium", 20));
    label->setBackgroundColor(UIColor::clearColor());
    view->addSubview(label);
    return view;
}

// With atStart, "bus" is found in "Business" but "ness" is not; without it both are. An empty part
// matches every text.
bool containsCaseless(const std::string& text, const std::string& part, bool atStart) {
    auto lower = [](std::string s) {
        // std::tolower is defined only for values that fit an unsigned char (and EOF). A plain
        // char can be negative for bytes above 127, hence the parameter's type.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string t = lower(text), p = lower(part);
    // rfind from position 0 can match only at the very start, so this tests the prefix without
    // scanning the rest of the text.
    return atStart ? t.rfind(p, 0) == 0 : t.find(p) != std::string::npos;
}
}  // namespace

HistoryViewController::HistoryViewController() = default;

// Works only once a shared_ptr holds the controller, so the constructor must not call it, nor
// anything that uses later().
std::shared_ptr<HistoryViewController> HistoryViewController::self() {
    return std::static_pointer_cast<HistoryViewController>(shared_from_this());
}

// Queues work on the main queue, even for zero seconds, so the caller's remaining lines run first.
// The work gets the controller as its argument and need not capture it, which would keep it alive.
void HistoryViewController::later(double seconds, std::function<void(HistoryViewController&)> work) {
    std::weak_ptr<HistoryViewController> weak = self();
    auto run = [weak, work = std::move(work)] {
        if (auto list = weak.lock()) work(*list);
    };
    if (seconds <= 0)
        dispatch_async_main(std::move(run));
    else
        dispatch_after_main(seconds, std::move(run));
}

void HistoryViewController::loadView() {
    // The names must be registered before the load below asks for one. Loading also fills the view
    // fields of this controller, and the first object is the root view.
    registerHistoryNibs();
    setView(NibRegistry::loadNibNamed("HistoryViewController", this).front());
}

void HistoryViewController::viewDidLoad() {
    ZVParentViewController::viewDidLoad();
    std::weak_ptr<HistoryViewController> weak = self();
    // Each handler stores its own copy of the weak pointer. The reference to the local one is used
    // only during the calls below.
    auto on = [&weak](const std::string& name, void (HistoryViewController::*handler)()) {
        NSNotificationCenter::defaultCenter().addObserver(weak, name, [weak, handler](const NSNotification&) {
            if (auto list = weak.lock()) ((*list).*handler)();
        });
    };
    on(kNewTripNotification, &HistoryViewController::newTripNotification);
    on(kCompleteTripNotification, &HistoryViewController::tripCompleteNotification);
    on(kUpdateTripNotification, &HistoryViewController::updateTripNotification);
    on(kInProgressNotification, &HistoryViewController::reloadTableData);
    // Unit and currency are part of the texts already drawn in the rows and the totals, so a
    // change of either needs the whole list drawn again.
    on(kUnitSwitchChanged, &HistoryViewController::reloadTableData);
    on(kCurrencyUpdateNotification, &HistoryViewController::reloadTableData);
    on(UIApplicationWillEnterForegroundNotification, &HistoryViewController::applicationWillEnterForeground);
    NSNotificationCenter::defaultCenter().addObserver(weak, kAppRefreshNotification, [weak](const NSNotification&) {
        if (auto list = weak.lock()) {
            list->loaderView_->startLoader();
            // The read runs on the main queue and holds up drawing, so the short delay lets the
            // loader appear first.
            list->later(0.3, [](HistoryViewController& l) { l.reloadTableDataWithAnimation(); });
        }
    });

    // These must exist before the first read runs; readPeriod, the sorting and the row popups use
    // them without a null check.
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    tDataProcessor_ = std::make_shared<TripDataExProcessor>();
    location_cat_table_ = std::make_shared<LocationCategoryTable>();
    historyCtrl_ = std::make_shared<HistoryController>();
    isSearchBarActive_ = false;
    searchBar_->setShowsCancelButton(false);
    // Filled in only when empty, so a period kind or sort order set before the view loaded is
    // kept.
    if (filterType_.empty()) filterType_ = "Month";
    if (sortType_.empty()) sortType_ = "Date";
    selectedDate_ = NSDate::date();
    updateNavDate();
    checkRightBtnEnabled();
    loaderView_->startLoader();
    if (!refreshControl_) {
        // At y -50 and 50 high, the control ends where the table's content begins, so it is out of
        // sight until the list is pulled down.
        refreshControl_ = ZVRefreshControl::create(CGRectMake(0, -50, 320, 50));
        refreshControl_->addTarget(UIControlEventValueChanged, [weak](const auto&) {
            if (auto list = weak.lock()) list->refreshTable();
        });
        tableView_->addSubview(refreshControl_);
    }
    tableView_->setRowHeight(UITableViewAutomaticDimension);
    tableView_->setEstimatedRowHeight(250);
    // The first read is on its way: the first appearance need not read as well.
    readStamp_ = ShownTripsStamp::now();
    // Queues the first read and then looks up missing addresses. The loader started above is
    // stopped at the end of that read.
    refreshAddress();
}

void HistoryViewController::viewWillAppear(bool animated) {
    ZVParentViewController::viewWillAppear(animated);
    // The search bar waits above the first row until the list is pulled down.
    tableView_->setContentOffset(CGPointMake(0, searchBar_->frame().size.height));
    // If the period has moved on, this reloads and readPeriod takes a new stamp. The comparison
    // below then finds the list up to date and does not read a second time.
    showCurrentPeriodIfLeft();
    // A trip changed on another page (its type, distance, vehicle...) shows as it is now.
    if (!(readStamp_ == ShownTripsStamp::now())) {
        loaderView_->startLoader();
        reloadTableData();
    }
}

// canReloadView raises isDateChanged_ and this method lowers it again, so one change of period
// gives one reload. The button and the title are set from the new date before the rows are read.
void HistoryViewController::showCurrentPeriodIfLeft() {
    canReloadView();
    if (!isDateChanged_) return;
    isDateChanged_ = false;
    loaderView_->startLoader();
    checkRightBtnEnabled();
    updateNavDate();
    reloadTableData();
}

// Answers through isDateChanged_ instead of a return value. When HistoryController does not allow
// the change, both the date and the flag stay as they are.
void HistoryViewController::canReloadView() {
    if (!HistoryController::canChangeSelectedDate(selectedDate_, filterType_)) return;
    isDateChanged_ = true;
    selectedDate_ = NSDate::date();
}

void HistoryViewController::applicationWillEnterForeground() {
    if (AppCentral::instance().isAddressReloaded()) {
        // Lowered before the refresh, so one raised flag gives one refresh. refreshAddress only
        // queues its read, which therefore uses the date that showCurrentPeriodIfLeft may set
        // below.
        AppCentral::instance().setIsAddressReloaded(false);
        refreshAddress();
    }
    showCurrentPeriodIfLeft();
}

// --- The period --------------------------------------------------------------

TripDataExList HistoryViewController::readPeriod() {
    // Taken before the query: a change that comes in during the read then differs from the stamp
    // and causes a new read at the next appearance, where a later stamp would hide it.
    readStamp_ = ShownTripsStamp::now();
    auto trips = tripDBInterface_->getTripRowsByDate(selectedDate_, filterType_);
    // Marks the entries of this read as still lacking their parts. The raw address is the key for
    // a quick lookup, and the weak pointer lets readParts check that the address still belongs to
    // the same object. Marks of the former list are dropped.
    withoutParts_.clear();
    for (const auto& trip : trips) withoutParts_.emplace(trip.get(), trip);
    return trips;
}

// Completes the given entries that are still marked in withoutParts_, with one call to the
// database interface for all of them. Null, finished and unmarked entries are passed over. It is
// const so that row lookups can call it, although it removes marks and fills in the shared
// entries.
void HistoryViewController::readParts(const TripDataExList& entries) const {
    TripDataExList pending;
    std::vector<std::shared_ptr<TripData>> rows;
    for (const auto& entry : entries) {
        auto found = entry ? withoutParts_.find(entry.get()) : withoutParts_.end();
        if (found == withoutParts_.end()) continue;
        // An address reused by a newer object is not that entry.
        const bool same = found->second.lock() == entry;
        // The mark goes whether or not the entry can be filled, so an entry is read whole at most
        // once after each read of the period.
        withoutParts_.erase(found);
        if (!same || !entry->tData_) continue;
        pending.push_back(entry);
        rows.push_back(entry->tData_);
    }
    if (pending.empty()) return;
    auto built = tripDBInterface_->createTripDataExList(rows);
    // pending and rows were filled in step, so built[i] belongs to pending[i] as long as the built
    // list keeps the order of the rows. The second bound covers a shorter result.
    for (std::size_t i = 0; i < pending.size() && i < built.size(); ++i) {
        TripDataEx& entry = *pending[i];
        // The parts go into the existing object instead of replacing it, so both lists and any
        // popup holding the trip see them. The trip's own data is left untouched.
        entry.originPlaceData_ = built[i]->originPlaceData_;
        entry.destinationPlaceData_ = built[i]->destinationPlaceData_;
        entry.vehicleData_ = built[i]->vehicleData_;
        entry.merchantDataList_ = built[i]->merchantDataList_;
        entry.expenseDataList_ = built[i]->expenseDataList_;
    }
}

TripDataExList HistoryViewController::tripsWaitingForAddress() {
    // Collects the ids of all places first, so that the place table is asked once and not once per
    // trip. With trip A from p1 to p2, trip B from p2 to p3 and only p3 lacking an address, the
    // result is B alone, with its parts read.
    std::vector<std::string> placeIds;
    for (const auto& trip : tripDataArr_)
        if (trip && trip->tData_)
            for (const auto* id : {&trip->tData_->origin_id_, &trip->tData_->dest_id_})
                if (!id->empty()) placeIds.push_back(*id);
    if (placeIds.empty()) return {};
    const auto waiting = PlaceDataTable().idsWithoutAddress(placeIds);
    const std::unordered_set<std::string> ids(waiting.begin(), waiting.end());
    TripDataExList trips;
    for (const auto& trip : tripDataArr_)
        if (trip && trip->tData_ && (ids.count(trip->tData_->origin_id_) || ids.count(trip->tData_->dest_id_)))
            trips.push_back(trip);
    readParts(trips);
    return trips;
}

// Reads and redraws within the call. The order counts: sorting comes before the search filter,
// because the matches are taken from tripDataArr_ in its order, and the table is reloaded after
// both.
void HistoryViewController::reloadTableData() {
    tripDataArr_ = readPeriod();
    // For "Date" the order of the read is used as it comes. Another order is applied anew after
    // each read, and this also queues one more redraw half a second later.
    if (sortType_ != "Date") didSortTypeSelected(sortType_);
    // Search matches are entries of the list they were found in: find them again.
    if (isSearchBarActive_) filterContentForSearchText(searchBar_->text());
    tableView_->reloadData();
    navUnitLabel_->setText(ZVMetricConvertor::unitText());
    update_miles_deduction(selectedDate_);
    loaderView_->stopLoader();
    checkIfTripsAvailable();
}

void HistoryViewController::reloadTableDataWithAnimation() {
    // Takes the same steps as reloadTableData, but in a later turn of the main queue and by
    // reloading section 0, without a row animation. A step added to one of the two usually belongs
    // in the other.
    later(0, [](HistoryViewController& list) {
        list.tripDataArr_ = list.readPeriod();
        if (list.sortType_ != "Date") list.didSortTypeSelected(list.sortType_);
        if (list.isSearchBarActive_) list.filterContentForSearchText(list.searchBar_->text());
        list.tableView_->reloadSections({0}, UITableViewRowAnimationNone);
        list.navUnitLabel_->setText(ZVMetricConvertor::unitText());
        list.update_miles_deduction(list.selectedDate_);
        list.loaderView_->stopLoader();
        list.checkIfTripsAvailable();
    });
}

void HistoryViewController::refreshAddress() {
    // The period is read once; of its trips only those with a place still
    // without an address are read whole, and the list is read again only
    // when some were named.
    later(0, [](HistoryViewController& list) {
        list.reloadTableData();
        std::weak_ptr<HistoryViewController> weak = list.self();
        // The return value tells whether a fill has begun. If so, the callback reads the list
        // again, on the main queue because it touches views. If not, the indicators are ended
        // below, since the callback cannot be counted on to do it.
        const bool filling = TripUpdater::instance().populateAddressOfTrips(list.tripsWaitingForAddress(), [weak](bool) {
            dispatch_async_main([weak] {
                if (auto filled = weak.lock()) {
                    filled->reloadTableData();
                    filled->addressesRefreshed();
                }
            });
        });
        if (!filling) list.addressesRefreshed();
    });
}

// Both outcomes of refreshAddress end here. Without it the pull control would turn on until the
// timer set in refreshTable ends it.
void HistoryViewController::addressesRefreshed() {
    loaderView_->stopLoader();
    refreshControl_->endRefreshing();
}

// The totals cover the whole year of the date, whatever period is listed: with "Day" on 5 March
// the bar still shows the sums of that year.
void HistoryViewController::update_miles_deduction(NSDate date) {
    const auto totals = yearTotals_.ofYear(date);
    navDistanceLabel_->setText(stringWithFormat("%0.2f", totals.distance));
    navDeductionLabel_->setText(stringWithFormat("%@ %0.2f", ZVCurrencyList::currentCurrencySymbol(), totals.deduction));
}

// Looks at the whole period and not at the matches. A search without a hit therefore keeps the
// table, and with it the search bar, in view.
void HistoryViewController::checkIfTripsAvailable() {
    const bool any = !tripDataArr_.empty();
    noTripsLoggedLabel_->setHidden(any);
    tableView_->setHidden(!any);
    checkSearchResults();
}

void HistoryViewController::checkSearchResults() {
    // Shown only when a search is on, nothing matches and the period does have trips. In an empty
    // period the "No Trips Logged" label stands alone.
    noResultsLabel_->setHidden(!(isSearchBarActive_ && filteredList_.empty() && !tripDataArr_.empty()));
}

void HistoryViewController::updateNavDate() {
    // A period without a label clears the title, so the one of the former period cannot stay
    // behind.
    navDateBtn_->setTitle(ReportPeriodKind::label(selectedDate_, filterType_).value_or(""), UIControlStateNormal);
}

// The answer depends on both the date and the period kind, so this has to run after a change of
// either.
void HistoryViewController::checkRightBtnEnabled() {
    const bool enabled = ReportPeriodKind::canStepForward(selectedDate_, filterType_);
    navNextBtn_->setEnabled(enabled);
    navNextBtn_->setAlpha(enabled ? 1 : 0.3);
}

// The title and the button change at once, the rows a little later. Each quick tap queues a read
// of its own, and each read uses selectedDate_ as it is by then, so the list ends on the period
// last chosen.
void HistoryViewController::step(int n) {
    selectedDate_ = ReportPeriodKind::step(selectedDate_, filterType_, n);
    checkRightBtnEnabled();
    updateNavDate();
    later(0.1, [](HistoryViewController& list) { list.reloadTableData(); });
}

void HistoryViewController::navPrevBtnTapped() { step(-1); }
void HistoryViewController::navNextBtnTapped() { step(1); }

void HistoryViewController::navDateBtnTapped() {
    auto window = view()->window();
    // A view that is in no window has nothing to hang the popup on, so the tap is ignored.
    if (!window) return;
    const CGFloat top = AppConstants::statusBarHeight() + navView_->frame().origin.y + navView_->frame().size.height - 44;
    auto popup = HistoryFilterView::create(AppConstants::appPageFrame(), top, filterType_);
    popup->setDelegate_(self());
    window->addSubview(popup);
    historyFilterView_ = popup;
}

// Keeps the selected date: going from "Month" to "Year" shows the year that holds it. A tap on the
// kind already chosen comes here as well and just reads the list again.
void HistoryViewController::didFilterTypeSelected(const std::string& filterType) {
    filterType_ = filterType;
    loaderView_->startLoader();
    checkRightBtnEnabled();
    updateNavDate();
    later(0.1, [](HistoryViewController& list) { list.reloadTableDataWithAnimation(); });
}

void HistoryViewController::refreshTable() {
    std::weak_ptr<ZVRefreshControl> control = refreshControl_;
    // A limit for the pull control: it is ended after ten seconds even if the address lookup has
    // not answered. Normally addressesRefreshed ends it sooner.
    dispatch_after_main(10, [control] {
        if (auto c = control.lock()) c->endRefreshing();
    });
    later(1, [](HistoryViewController& list) {
        list.loaderView_->stopLoader();
        list.refreshAddress();
    });
    navUnitLabel_->setText(ZVMetricConvertor::unitText());
}

// --- Sorting -----------------------------------------------------------------

void HistoryViewController::reorderButtonTapped() {
    auto window = AppConstants::keyWindow();
    if (!window) return;
    auto popup = ZVHistorySortView::create(AppConstants::appPageFrame(), sortType_);
    popup->setSortDelegate(self());
    window->addSubview(popup);
    historySortView_ = popup;
}

// Serves the sort popup and also each reload in an order other than "Date". An unknown name is
// remembered but leaves the order of the trips as it is.
void HistoryViewController::didSortTypeSelected(const std::string& sortType) {
    sortType_ = sortType;
    if (sortType == "Date")
        showHistoryForDate();
    else if (sortType == "Purpose")
        showHistoryForType();
    else if (sortType == "Distance")
        showHistoryForDistance();
}

void HistoryViewController::showHistoryForDate() {
    // As in the two methods below, the list in memory is put in order at once without a new read,
    // and the table is redrawn half a second later, with the loader shown in between.
    tripDataArr_ = tDataProcessor_->sortHistoryByDateFromArray(tripDataArr_);
    loaderView_->startLoader();
    later(0.5, [](HistoryViewController& list) { list.stopLoadingAndReload(); });
}

void HistoryViewController::showHistoryForType() {
    tripDataArr_ = tDataProcessor_->sortHistoryByTypeFromArray(tripDataArr_);
    loaderView_->startLoader();
    later(0.5, [](HistoryViewController& list) { list.stopLoadingAndReload(); });
}

void HistoryViewController::showHistoryForDistance() {
    tripDataArr_ = tDataProcessor_->sortHistoryByDistanceFromArray(tripDataArr_);
    loaderView_->startLoader();
    later(0.5, [](HistoryViewController& list) { list.stopLoadingAndReload(); });
}

void HistoryViewController::stopLoadingAndReload() {
    loaderView_->stopLoader();
    tableView_->reloadData();
}

// --- Notifications -------------------------------------------------------------

void HistoryViewController::newTripNotification() {
    loaderView_->startLoader();
    auto trip = AppCentral::instance().getDefaultTripData();
    // Search matches stay as they are until the reload below: the rows shown
    // and the list behind them must agree.
    if (trip && !isSearchBarActive_) {
        // The list must hold the new trip before the table is told of the row, because UITableView
        // compares the row count after an insert with what its data source reports.
        tripDataArr_.insert(tripDataArr_.begin(), trip);
        std::string ids;
        for (const auto& entry : tripDataArr_) ids += (ids.empty() ? "" : ", ") + idOf(entry);
        SystemLog::write(stringWithFormat("List Arr %@", "(" + ids + ")"));
        tableView_->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimationTop);
        checkIfTripsAvailable();
    }
    // The row inserted above is only a quick preview at the top. This reload puts the trip where
    // the sort order wants it, or leaves it out if it lies outside the period.
    later(0.3, [](HistoryViewController& list) { list.reloadTableData(); });
}

// The place where the trip ended may still lack an address, so this looks up addresses as well as
// reading the list again.
void HistoryViewController::tripCompleteNotification() { refreshAddress(); }

void HistoryViewController::updateTripNotification() {
    // Lets one notification in twelve through. After a lookup the counter is 1; the next eleven
    // calls raise it to 12 and return, and the twelfth finds 12 % 12 == 0, starts a lookup and
    // sets it back to 1.
    if (updateAddressCounter_ % 12 != 0) {
        ++updateAddressCounter_;
        SystemLog::write(stringWithFormat("Update address counter %d", updateAddressCounter_));
        return;
    }
    updateAddressCounter_ = 1;
    std::weak_ptr<HistoryViewController> weak = self();
    TripUpdater::instance().populateAddressForTrip(idOf(AppCentral::instance().getAutoTrackedTrip()), [weak](bool) {
        if (auto list = weak.lock()) {
            list->reloadTableData();
            list->loaderView_->stopLoader();
        }
    });
}

// --- Rows ---------------------------------------------------------------------

std::shared_ptr<TripDataEx> HistoryViewController::tripAtRow(long row) const {
    // A row counts within the list on show, which during a search is the matches. A row outside it
    // gives null, so callers have to check. Reading the parts here means that a long list pays
    // only for rows that are drawn or used.
    const auto& list = shownList();
    if (row < 0 || row >= static_cast<long>(list.size())) return nullptr;
    const auto& trip = list[static_cast<std::size_t>(row)];
    readParts({trip});
    return trip;
}

std::shared_ptr<TripDataEx> HistoryViewController::currentTrip(const std::string& tripId) const {
    if (tripId.empty()) return nullptr;
    // The recorder's own object: a copy from the list would write old steps back.
    if (auto tracked = AppCentral::instance().getAutoTrackedTrip(); idOf(tracked) == tripId) return tracked;
    // The lists come before the database, so that an edit changes the very object a row shows. The
    // database serves a trip that has left the period since its popup was opened.
    for (const auto* list : {&tripDataArr_, &filteredList_})
        for (const auto& trip : *list)
            if (idOf(trip) == tripId) {
                readParts({trip});
                return trip;
            }
    return tripDBInterface_->get(tripId);
}

// Converts from the table's coordinates, which move with scrolling, to those of the page's
// superview, where the popup can be placed beside the row. Without a superview the table's own
// coordinates are returned.
CGRect HistoryViewController::rectOfRow(long row) {
    const CGRect inTable = tableView_->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    auto superview = view()->superview();
    return superview ? tableView_->convertRect(inTable, superview) : inTable;
}

// Common start of the three row popups: finds the trip, has the given HistoryController method
// make the popup beside its row and notes the trip's id for the answer. Null means that nothing is
// to be shown and the stored id is unchanged. A popup is returned only when there is a key window,
// so callers use it without a test.
template <class Popup>
std::shared_ptr<Popup> HistoryViewController::rowPopup(long row, std::string& tripId, PopupMaker<Popup> make) {
    auto trip = tripAtRow(row);
    if (!trip || !AppConstants::keyWindow()) return nullptr;
    auto popup = ((*historyCtrl_).*make)(rectOfRow(row), tableView_->bounds().size.width, trip);
    // The answer goes to this trip, wherever its row is by then.
    if (popup) tripId = idOf(trip);
    return popup;
}

void HistoryViewController::notifyMileageTypeBtnTag(long row) {
    selectedMileTypeIndex_ = row;
    auto popup = rowPopup(row, mileTypeTripId_, &HistoryController::getMileageRateView);
    if (!popup) return;
    popup->setDelegate_(self());
    popup->setParentVc(self());
    AppConstants::keyWindow()->addSubview(popup);
    mileRateView_ = popup;
}

// Handles the answer of the popup and also a swipe, both for the trip in mileTypeTripId_. The trip
// is looked up anew, since the list may have been read again in the meantime.
void HistoryViewController::didSelectMileageRate(const std::string& mileageType, const std::string& purpose) {
    auto trip = currentTrip(mileTypeTripId_);
    AppCentral::instance().setIsMainViewReloaded(false);
    if (const char* event = classificationEvent(mileageType)) FIRAnalytics::logEventWithName(event);
    if (!trip || !trip->tData_) {
        // With no trip to change, the choice becomes the default mileage type instead.
        AppSettingManager::setDefaultMileageType(mileageType);
        return;
    }
    TripChoices::takeMileageTypeForEditedTrip(*trip, mileageType, purpose);
    // The type prices the trip: the year's deduction above the list follows.
    later(0, [trip](HistoryViewController& list) {
        // The captured shared pointer keeps the trip alive until this runs, even if a reload has
        // replaced the list. The write goes first, so that totals taken after it can include the
        // new type.
        list.tripDBInterface_->update(trip);
        list.update_miles_deduction(list.selectedDate_);
    });
    setDefaultLocationCategory(trip);
    tableView_->reloadData();
}

// Treats a swipe as if the popup had answered: it sets the same id field and calls the same
// handler, with an empty purpose.
void HistoryViewController::classifyRow(long row, const std::string& tripId, const std::string& type) {
    selectedMileTypeIndex_ = row;
    mileTypeTripId_ = tripId;
    didSelectMileageRate(type, "");
}

// Dereferences the trip without a test, so the caller must have ruled out null, as
// didSelectMileageRate does.
void HistoryViewController::setDefaultLocationCategory(const std::shared_ptr<TripDataEx>& trip) {
    location_cat_table_->insertFor(*trip);
}

void HistoryViewController::notifyCalendarBtnTag(long row) {
    selectedCalendarIndex_ = row;
    auto popup = rowPopup(row, calendarTripId_, &HistoryController::getDatePickerView);
    if (!popup) return;
    popup->setDelegate_(self());
    AppConstants::keyWindow()->addSubview(popup);
    dateSelectionView_ = popup;
}

void HistoryViewController::didDateSelected(NSDate date) {
    AppCentral::instance().setIsMainViewReloaded(false);
    auto trip = currentTrip(calendarTripId_);
    if (!trip || !trip->tData_) return;
    trip->tData_->startDate_ = date;
    // Stores first and then reads the period again, because the new date can move the trip to
    // another place in the list or out of the period altogether. A redraw alone would leave it
    // where it was.
    later(0, [trip](HistoryViewController& list) {
        list.tripDBInterface_->update(trip);
        list.reloadTableData();
    });
}

void HistoryViewController::notifyVehicleBtnTag(long row) {
    selectedVehicleIndex_ = row;
    auto popup = rowPopup(row, vehicleTripId_, &HistoryController::getVehicleListView);
    if (!popup) return;
    popup->setDelegate(self());
    AppConstants::keyWindow()->addSubview(popup);
}

void HistoryViewController::didUpdateVehicleData(const std::shared_ptr<VehicleData>& vehicle) {
    auto trip = currentTrip(vehicleTripId_);
    if (!vehicle || !trip) return;
    AppCentral::instance().setIsMainViewReloaded(false);
    TripChoices::takeVehicleForListedTrip(trip, vehicle);
    if (trip->tData_) SystemLog::write(stringWithFormat("tDataEx status %@", trip->tData_->statusType_));
    // The write waits for the next turn, while the reload below already draws from the changed
    // object.
    later(0, [trip](HistoryViewController& list) { list.tripDBInterface_->update(trip); });
    tableView_->reloadData();
}

void HistoryViewController::didTripUpdated(const std::shared_ptr<TripDataEx>& trip) {
    if (!trip) return;
    // By identity: rows may have moved while the editor was open.
    const std::string tripId = idOf(trip).empty() ? editedTripId_ : idOf(trip);
    // Replaces the entry in both lists, so that the matches on show and the full list behind them
    // hold the same object. The id noted when the row was opened stands in if the returned trip
    // has none.
    for (auto* list : {&tripDataArr_, &filteredList_})
        for (auto& entry : *list)
            if (idOf(entry) == tripId) entry = trip;
    if (trip->tData_) SystemLog::write(stringWithFormat("tDataEx status %@", trip->tData_->statusType_));
    later(0, [trip](HistoryViewController& list) {
        list.tripDBInterface_->update(trip);
        list.tableView_->reloadData();
        list.update_miles_deduction(list.selectedDate_);
    });
}

// The trip screen stores and announces new trips; the list stores none.
bool HistoryViewController::didTripAdded(const std::shared_ptr<TripDataEx>&) {
    // Runs until the reload that follows the announcement of the new trip stops it.
    loaderView_->startLoader();
    return false;
}

void HistoryViewController::notifyDeleteBtnTag(long row) {
    SystemLog::write(stringWithFormat("Delete button tag %ld", row));
    removeTripFromRow(row);
}

void HistoryViewController::showRecordingRefusal() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Alert", "This trip is being recorded. Stop the recording before you remove it.",
        UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleCancel, nullptr));
    presentViewController(alert, true, nullptr);
}

// Only asks the question; the Delete action calls removeTrip to do the work. A row that is no
// longer there, or a trip without data, ends it without a question.
void HistoryViewController::removeTripFromRow(long row) {
    SystemLog::write(stringWithFormat("Indexpath row %ld", row));
    AppCentral::instance().setIsMainViewReloaded(false);
    auto trip = tripAtRow(row);
    if (!trip || !trip->tData_) return;
    const std::string tripId = idOf(trip);
    // The recorder would bring its places and links back with its next step.
    if (isRecorded(tripId)) {
        showRecordingRefusal();
        return;
    }
    const std::string& name = trip->tData_->tripName_;
    const std::string message = name.empty() ? "Do you want to remove this trip?"
                                             : stringWithFormat("Do you want to remove the trip '%@'?", name);
    auto alert = UIAlertController::alertControllerWithTitle("Alert", message, UIAlertControllerStyleAlert);
    std::weak_ptr<HistoryViewController> weak = self();
    // The action keeps the id and not the row, because the list can be read again while the alert
    // is open.
    alert->addAction(UIAlertAction::actionWithTitle("Delete", UIAlertActionStyleDestructive, [weak, tripId](const auto&) {
        if (auto list = weak.lock()) list->removeTrip(tripId);
    }));
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, [weak](const auto&) {
        // Closes the table's editing state, which would otherwise stay open on the row after the
        // answer.
        if (auto list = weak.lock()) list->tableView_->setEditing(false, true);
    }));
    presentViewController(alert, true, nullptr);
}

void HistoryViewController::removeTrip(const std::string& tripId) {
    // The recording may have started on this trip while the question was open.
    if (isRecorded(tripId)) {
        showRecordingRefusal();
        return;
    }
    // The row is looked for in the list on show, because the table's rows come from it. A trip
    // that has left this list is still fetched by its id and removed from the database.
    auto& shown = isSearchBarActive_ ? filteredList_ : tripDataArr_;
    auto at = std::find_if(shown.begin(), shown.end(), [&](const auto& t) { return idOf(t) == tripId; });
    // Has the entry completed first, so that remove() is handed the trip together with its places
    // and expenses.
    if (at != shown.end()) readParts({*at});
    auto trip = at != shown.end() ? *at : tripDBInterface_->get(tripId);
    if (trip) tripDBInterface_->remove(trip);
    if (at != shown.end()) {
        // The row number is worked out before the erase, which makes the iterator invalid. The
        // erase in turn comes before the table's update, since the table checks its new row count
        // against the list.
        const long row = static_cast<long>(at - shown.begin());
        shown.erase(at);
        tableView_->beginUpdates();
        tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(row, 0)}, UITableViewRowAnimationAutomatic);
        tableView_->endUpdates();
    }
    loaderView_->startLoader();
    // During a search only the matches have lost the trip so far. This read brings the full list
    // and the totals into line.
    later(0.3, [](HistoryViewController& list) { list.reloadTableData(); });
}

void HistoryViewController::installSwipes(const std::shared_ptr<SwipeTableViewCell>& cell, long row) {
    std::weak_ptr<HistoryViewController> weak = self();
    // The trip the row was filled with, should rows move before the finger lifts.
    const std::string tripId = idOf(tripAtRow(row));
    // Set again each time a cell is filled, because a reused cell still carries the handlers of
    // the trip it showed before.
    for (const auto& swipe : kSwipes) {
        const std::string type = swipe.type;
        cell->setSwipeGesture(swipeView(type, swipe.image), swipeColor(type), SwipeStatesCell::kModeSwitch,
                              swipe.state, [weak, row, tripId, type](const auto&, int, int) {
                                  // The id decides which trip is changed; the row is only noted.
                                  if (auto list = weak.lock()) list->classifyRow(row, tripId, type);
                              });
    }
}

// --- Table --------------------------------------------------------------------

long HistoryViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(shownList().size());
}

std::shared_ptr<UITableViewCell> HistoryViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                             const NSIndexPath& indexPath) {
    // With no cell to reuse, the cast passes the null on and a new cell is made from its nib
    // below.
    auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(
        table->dequeueReusableCellWithIdentifier(SwipeTableViewCell::kIdentifier));
    if (!cell) {
        cell = std::dynamic_pointer_cast<SwipeTableViewCell>(NibRegistry::loadNibNamed("SwipeTableViewCell", nullptr).front());
        // What follows in this block is done once for each new cell, while the calls after it run
        // at each filling and replace what a reused cell showed before.
        cell->rowNum(indexPath.row, std::static_pointer_cast<HistoryViewControllerObserver>(self()));
        cell->indexPath_ = indexPath;
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    auto trip = tripAtRow(indexPath.row);
    cell->setTags(indexPath.row, trip);
    cell->updateCellView(trip);
    cell->startAnimating();
    installSwipes(cell, indexPath.row);
    return cell;
}

void HistoryViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    selectedIndex_ = indexPath.row;
    auto trip = tripAtRow(indexPath.row);
    if (!trip) return;
    // Kept for didTripUpdated, which falls back on it if the edited trip comes back without an id.
    editedTripId_ = idOf(trip);
    AppCentral::instance().setIsMainViewReloaded(false);
    // The opener receives this controller along with the trip, so the editor can report its
    // changes here. Without an opener the tap only clears the selection.
    if (tripOpener_) tripOpener_(trip, self());
}

void HistoryViewController::didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                       const NSIndexPath& indexPath) {
    // The table gives no cell for a row that has scrolled out of sight, and the cast then yields
    // null, so nothing is coloured.
    if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(table->cellForRowAtIndexPath(indexPath)))
        cell->contentView_->setBackgroundColor(AppConstants::app_tablecell_cell_highlight_color());
}

void HistoryViewController::didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                         const NSIndexPath& indexPath) {
    // White is the card's colour as historyCell sets it, so a change there has to be made here
    // too.
    if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(table->cellForRowAtIndexPath(indexPath)))
        cell->contentView_->setBackgroundColor(UIColor::whiteColor());
}

// UITableView can take a footer height of zero as a wish for its default height, so a tiny value
// is used to leave practically no gap.
CGFloat HistoryViewController::heightForFooterInSection(const std::shared_ptr<UITableView>&, long) { return 0.001; }

// --- Search -------------------------------------------------------------------

void HistoryViewController::searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) {
    isSearchBarActive_ = true;
    filteredList_ = tripDataArr_;
    searchBar->setShowsCancelButton(true, true);
}

void HistoryViewController::searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>&) {
    // The matches stay shown until cancel, so rows and list keep agreeing.
}

void HistoryViewController::textDidChange(const std::shared_ptr<UISearchBar>&, const std::string& searchText) {
    // The matches must be ready before the table asks for its rows, and the "No results" label is
    // decided from them last.
    filterContentForSearchText(searchText);
    tableView_->reloadData();
    checkSearchResults();
}

void HistoryViewController::filterContentForSearchText(const std::string& text) {
    // Vehicles and addresses are searched: every entry is read whole once.
    readParts(tripDataArr_);
    // Builds the matches anew from the whole period, in its current order and with the same trip
    // objects. It does not redraw; both reload methods and textDidChange do that afterwards.
    filteredList_.clear();
    for (const auto& trip : tripDataArr_) {
        if (!trip || !trip->tData_) continue;
        const TripData& d = *trip->tData_;
        // tripName_ and mileageRate_ must begin with the text, while notes, vehicle name and
        // addresses may hold it anywhere. "park" finds a trip with the note "Car park", but not
        // one that has "Car park" only as its name. Empty text matches every trip.
        const bool match = text.empty() || containsCaseless(d.tripName_, text, true) ||
                           containsCaseless(d.notes_, text, false) ||
                           (trip->vehicleData_ && containsCaseless(trip->vehicleData_->name_, text, false)) ||
                           containsCaseless(d.mileageRate_, text, true) ||
                           (trip->originPlaceData_ && containsCaseless(trip->originPlaceData_->address_, text, false)) ||
                           (trip->destinationPlaceData_ &&
                            containsCaseless(trip->destinationPlaceData_->address_, text, false));
        if (match) filteredList_.push_back(trip);
    }
    SystemLog::write(stringWithFormat("Filter count %ld", static_cast<long>(filteredList_.size())));
}

void HistoryViewController::searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    // The list has been filtered with each change of the text, so the search key only has to put
    // the keyboard away.
    searchBar->resignFirstResponder();
}

void HistoryViewController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->resignFirstResponder();
    // Lowered before the reload below, which then skips the filter and draws the rows from
    // tripDataArr_ again.
    isSearchBarActive_ = false;
    // Leaving the search shows the whole period, so the box no longer holds a search.
    searchBar->setText("");
    searchBar->setShowsCancelButton(false, true);
    reloadTableData();
}
