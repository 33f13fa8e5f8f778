/*
 * Declares the shared state behind the trip editor and the callbacks that change it. Popups and
 * text fields report to this class through their delegate interfaces, and the changes land in the
 * public fields, from which a derived view fills its rows. The derived view supplies the table
 * through setTableView and can override reload and showSelectedDates to decide how a change
 * reaches the screen. The fields are a draft: the derived editor loads them from tripDataEx_ and
 * writes them back on saving.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "catalog/screens/MileageRateView.h"
#include "catalog/screens/SelectTripMerchantView.h"
#include "catalog/screens/SelectVehicleView.h"
#include "catalog/screens/ShowTripExpenseView.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/CatalogRecords.h"
#include "trips/notes/TripNotesView.h"
#include "trips/places/OriginDestinationView.h"

class TripDataEx;
class UITableView;
class UITextField;
struct PlaceData;

// The trip editor's working copy of a trip, one field per editable value,
// and the answers of every popup the editor opens. It keeps the odometers,
// the vehicle's odometer and the distance consistent; nothing is stored here.
class TripDetailsDelegate : public UIView,
                            public ZVDateSelectionViewDelegate,
                            public UITextFieldDelegate,
                            public UIScrollViewDelegate,
                            public ShowTripExpenseViewDelegate,
                            public SelectVehicleViewDelegate,
                            public SelectTripMerchantViewDelegate,
                            public TripNotesViewDelegate,
                            public MileageRateViewDelegae,
                            public OriginDestinationViewDelegate {
public:
    // Both tags differ from 0, the value of a field that holds no reading.
    static constexpr long kStartOdometerTag = 8;
    static constexpr long kEndOdometerTag = 9;
    // Counted in UTF-16 units, with the decimal point included.
    static constexpr std::size_t kMaxOdometerLength = 7;

    explicit TripDetailsDelegate(CGRect frame) : UIView(frame) {}

    void didSelectMileageRate(const std::string& mileageType, const std::string& purpose) override;
    void didSetOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination,
                      Decimal meters) override;
    // The places alone: the distance and the odometers stay as entered.
    void didFillOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination) override;
    void didShowTripExpenseArray(const ExpenseList& expenses, const Decimal& totalExpense) override;
    void didConsolidatedExpenseListUpdated(const std::shared_ptr<ConsolidatedExpenseList>& pending) override;
    void didMerchantListSelected(const MerchantList& merchants) override;
    void didConsolidatedMerchantListUpdated(const std::shared_ptr<ConsolidatedMerchantList>& pending) override;
    void didSelectVehicle(const std::shared_ptr<VehicleData>& vehicle) override;
    void didTripNotesEntered(const std::string& notes) override;
    void didTripNotesCancelled() override;
    void didDateSelected(NSDate date) override;

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

    // Null until setTableView is called; the methods here that use the table check for that.
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<UITableView> table) { tableView_ = std::move(table); }

    // The working copy (public for the editor's rows and the tests' checks).
    std::optional<NSIndexPath> selectedIndex_;
    // The field that last began editing. It isn't cleared when the edit ends, so it can point to a
    // field no longer in use.
    std::shared_ptr<UITextField> selectedTextField_;
    // Held from the tap on a date row until didDateSelected drops it.
    std::shared_ptr<ZVDateSelectionView> dateSelectionView_;
    std::shared_ptr<MileageRateView> mileageRateView_;
    // The record behind the draft, shared with whoever passed it in.
    std::shared_ptr<TripDataEx> tripDataEx_;
    // The purpose of the trip; while it is empty the editor leaves out that row.
    std::string tripName_;
    // "ManualTrip" adds the odometer section to the table.
    std::string tripType_;
    // Shared with the expense popup, unlike tripExepenseList_, of which the popup gets a copy.
    std::shared_ptr<ConsolidatedExpenseList> consolidatedExpenseList_;
    ExpenseList tripExepenseList_;
    OptDecimal tripExpenses_;
    OptDate startDate_, endDate_;
    // In the person's distance unit, whereas meters_ is in meters; sums across the two need a
    // conversion first.
    OptDecimal startOdometer_, endOdometer_;
    OptDecimal meters_;
    std::string status_;
    // The category by name, such as "Business"; it selects the row's look and the deduction.
    std::string mileageRate_;
    // Shared as well: finishing an odometer edit can write to this record directly.
    std::shared_ptr<VehicleData> vehicleData_;
    std::shared_ptr<PlaceData> originPlaceData_, destinPlaceData_;
    std::shared_ptr<ConsolidatedMerchantList> consolidatedMerchantList_;
    MerchantList merchantList_;
    std::string notes_;

protected:
    virtual void reload();
    // The date rows and the address row show the dates without a reload.
    virtual void showSelectedDates() {}
    void resetTableInset();

private:
    std::shared_ptr<UITableView> tableView_;
};
