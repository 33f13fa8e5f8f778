#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "catalog/screens/HistoryVehicleListView.h"
#include "catalog/screens/MileageRateView.h"
#include "platform/foundation/NSDate.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UITableView.h"
#include "shell/controls/ZVParentViewController.h"
#include "store/AppNotifications.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataExProcessor.h"
#include "trips/history/HistoryController.h"
#include "trips/history/HistoryFilterView.h"
#include "trips/history/HistoryYearTotals.h"
#include "trips/history/ShownTripsStamp.h"
#include "trips/history/SwipeTableViewCell.h"
#include "trips/history/ZVHistorySortView.h"

class LocationCategoryTable;
class TripDataDBInterface;
class TripDataExProcessor;
class UIButton;
class UILabel;
class UISearchBar;
class ZVLoaderView;
class ZVRefreshControl;

// The history tab: the trips of one day, month or year, newest first (or by
// purpose or distance), the selected year's totals above them, a search, and
// per row: open in the editor, classify (button or swipe), change the date or
// the vehicle, delete. A popup's answer goes to the trip it was opened for,
// whatever happened to the rows meanwhile.
class HistoryViewController : public ZVParentViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UISearchBarDelegate,
                              public HistoryFilterViewDelegate,
                              public ZVHistorySortViewDelegate,
                              public MileageRateViewDelegae,
                              public ZVDateSelectionViewDelegate,
                              public HistoryVehicleListViewDelegate,
                              public HistoryViewControllerObserver {
public:
    // Opens a trip in the trip editor, which answers through didTripUpdated
    // (or didTripAdded) of the list given.
    using TripOpener =
        std::function<void(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<HistoryViewController>& list)>;

    HistoryViewController();
    void setTripOpener(TripOpener opener) { tripOpener_ = std::move(opener); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Reading the period.
    void reloadTableData();
    void reloadTableDataWithAnimation();
    void refreshAddress();
    void update_miles_deduction(NSDate date);
    void checkIfTripsAvailable();
    void checkSearchResults();
    void updateNavDate();
    void checkRightBtnEnabled();
    void canReloadView();
    // Back to today's period when the one shown is over (on appearance and on return to the foreground).
    void showCurrentPeriodIfLeft();
    void navPrevBtnTapped();
    void navNextBtnTapped();
    void navDateBtnTapped();
    void reorderButtonTapped();
    void refreshTable();
    void applicationWillEnterForeground();

    // Notifications.
    void newTripNotification();
    void tripCompleteNotification();
    void updateTripNotification();

    // Drop-downs.
    void didFilterTypeSelected(const std::string& filterType) override;
    void didSortTypeSelected(const std::string& sortType) override;
    void showHistoryForDate();
    void showHistoryForType();
    void showHistoryForDistance();
    void stopLoadingAndReload();

    // Rows.
    void notifyMileageTypeBtnTag(long row) override;
    void notifyCalendarBtnTag(long row) override;
    void notifyVehicleBtnTag(long row) override;
    void notifyDeleteBtnTag(long row) override;
    void didSelectMileageRate(const std::string& mileageType, const std::string& purpose) override;
    void didDateSelected(NSDate date) override;
    void didUpdateVehicleData(const std::shared_ptr<VehicleData>& vehicle) override;
    void didTripUpdated(const std::shared_ptr<TripDataEx>& trip);
    bool didTripAdded(const std::shared_ptr<TripDataEx>& trip);
    void removeTripFromRow(long row);
    void setDefaultLocationCategory(const std::shared_ptr<TripDataEx>& trip);
    // A swipe's classification of the row's trip as it was filled.
    void classifyRow(long row, const std::string& tripId, const std::string& type);

    // Table.
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                    const NSIndexPath& indexPath) override;
    void didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                      const NSIndexPath& indexPath) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;

    // Search.
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) override;
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void filterContentForSearchText(const std::string& text);

    // The list shown: the search matches in search mode, else the period's
    // trips. An entry's parts (places, vehicle, merchants, expenses) are read
    // when its row is shown or acted on, or a search begins.
    const TripDataExList& shownList() const { return isSearchBarActive_ ? filteredList_ : tripDataArr_; }

    // Outlets (the interface file "HistoryViewController" makes them).
    std::shared_ptr<UIView> navView_;
    std::shared_ptr<UIButton> navDateBtn_;
    std::shared_ptr<UIButton> navPrevBtn_;
    std::shared_ptr<UIButton> navNextBtn_;
    std::shared_ptr<UILabel> navUnitLabel_;
    std::shared_ptr<UILabel> navDistanceLabel_;
    std::shared_ptr<UILabel> navDeductionLabel_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<UILabel> noTripsLoggedLabel_;
    // Below the search box while a search matches none of the period's trips.
    std::shared_ptr<UILabel> noResultsLabel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::shared_ptr<ZVRefreshControl> refreshControl_;

    // Open drop-downs and row popups.
    std::weak_ptr<ZVHistorySortView> historySortView_;
    std::weak_ptr<HistoryFilterView> historyFilterView_;
    std::weak_ptr<MileageRateView> mileRateView_;
    std::weak_ptr<ZVDateSelectionView> dateSelectionView_;

    TripDataExList tripDataArr_;
    TripDataExList filteredList_;
    bool isSearchBarActive_ = false;
    bool isDateChanged_ = false;
    std::string filterType_;
    std::string sortType_;
    NSDate selectedDate_;
    long selectedIndex_ = 0;
    long selectedMileTypeIndex_ = 0;
    long selectedCalendarIndex_ = 0;
    long selectedVehicleIndex_ = 0;
    int updateAddressCounter_ = 12;

    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<TripDataExProcessor> tDataProcessor_;
    std::shared_ptr<LocationCategoryTable> location_cat_table_;
    std::shared_ptr<HistoryController> historyCtrl_;

private:
    std::shared_ptr<HistoryViewController> self();
    // The entry at `row` of the list shown, or nullptr.
    std::shared_ptr<TripDataEx> tripAtRow(long row) const;
    // The trip a popup was opened for, as it is now: the recorded trip itself
    // while it is recorded, else the list's entry, else the stored trip.
    std::shared_ptr<TripDataEx> currentTrip(const std::string& tripId) const;
    CGRect rectOfRow(long row);
    template <class Popup>
    using PopupMaker = std::shared_ptr<Popup> (HistoryController::*)(CGRect, CGFloat,
                                                                     const std::shared_ptr<TripDataEx>&) const;
    // The popup of a row's button, made for the row's trip, which it then answers for.
    template <class Popup>
    std::shared_ptr<Popup> rowPopup(long row, std::string& tripId, PopupMaker<Popup> make);
    void installSwipes(const std::shared_ptr<SwipeTableViewCell>& cell, long row);
    void later(double seconds, std::function<void(HistoryViewController&)> work);
    void step(int n);
    void removeTrip(const std::string& tripId);
    void addressesRefreshed();
    // The period's trips as rows; each entry's parts are read when needed.
    TripDataExList readPeriod();
    // Reads the parts of those entries still without them, in one batch.
    void readParts(const TripDataExList& entries) const;
    // The period's trips with a place still waiting for an address, read whole.
    TripDataExList tripsWaitingForAddress();
    void showRecordingRefusal();

    // The trips the open popups belong to, by identifier.
    std::string mileTypeTripId_;
    std::string calendarTripId_;
    std::string vehicleTripId_;
    std::string editedTripId_;
    TripOpener tripOpener_;
    HistoryYearTotalsCache yearTotals_;
    // The store as the period was last read.
    ShownTripsStamp readStamp_;
    // The entries read without their parts (by object).
    mutable std::unordered_map<const TripDataEx*, std::weak_ptr<TripDataEx>> withoutParts_;
};
