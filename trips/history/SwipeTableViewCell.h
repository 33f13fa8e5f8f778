/*
 * Ties a history row to its list in both directions. The list pushes the row number, the observer
 * and the trip in through the setters, and taps come back as observer calls with that number. The
 * number is kept in the tags of the controls and not in a field, so the tag offsets below are
 * shared by the code that writes tags and the code that reads them. The observer is held weakly,
 * so a row never keeps its list alive.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/SwipeStatesCell.h"
#include "shell/controls/CornerMarkView.h"
#include "store/TripDataEx.h"

class ActivityIndicatorWidget;
class TripDataDBInterface;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

// Hears the buttons of a history row, each with the row's number.
class HistoryViewControllerObserver {
public:
    virtual ~HistoryViewControllerObserver() = default;
    // The row arrives with the tag offset already taken off, so it can be used directly as the
    // list's row number.
    virtual void notifyMileageTypeBtnTag(long row) = 0;
    virtual void notifyCalendarBtnTag(long row) = 0;
    virtual void notifyVehicleBtnTag(long row) = 0;
    virtual void notifyDeleteBtnTag(long row) = 0;
};

// One row of the history list: a card with the trip's type or purpose,
// deduction, distance, date, times, places, vehicle and marks, and four
// buttons (type, date, vehicle, delete) that report to the list.
class SwipeTableViewCell : public SwipeStatesCell {
public:
    // Handed to the base class by the constructor as the cell's identifier.
    static constexpr const char* kIdentifier = "kCustomHistoryCell";
    // Offsets added to the row number to make each control's tag. They lie 1000 apart, so for rows
    // 0 to 999 no two of these controls share a tag, even across rows.
    static constexpr long kCategoryTag = 1000;
    static constexpr long kDateTag = 2000;
    static constexpr long kVehicleTag = 3000;
    static constexpr long kDeleteTag = 4000;
    static constexpr long kReceiptTag = 5000;
    static constexpr long kExpenseTag = 6000;
    static constexpr CGFloat kHeight = 178;

    SwipeTableViewCell();

    void awakeFromNib() override;
    void rowNum(long row, std::weak_ptr<HistoryViewControllerObserver> observer);
    // Also shows or hides the in-progress view, by comparing the trip with the one being recorded.
    // The overload without a trip touches nothing but the tags.
    void setTags(long row, const std::shared_ptr<TripDataEx>& trip);
    void setTags(long row);
    void showInProgress(bool shown);
    // True hides the category button, the reverse sense of showInProgress, where true shows.
    void showHideMileageLabel(bool hidden);
    // Reads both places from the store on each call, so awakeFromNib must have run. A null trip,
    // or one without data, changes nothing.
    void updateCellView(const std::shared_ptr<TripDataEx>& trip);
    void setMileageType(const std::string& type, const std::string& name);
    void startAnimating();

    void categoryButtonTapped(const std::shared_ptr<UIControl>& sender);
    void dateButtonTapped(const std::shared_ptr<UIControl>& sender);
    void vehicleButtonTapped(const std::shared_ptr<UIControl>& sender);
    void deleteButtonTapped(const std::shared_ptr<UIControl>& sender);

    CGSize sizeThatFits(CGSize size) const override;

    // Outlets (the interface file "SwipeTableViewCell" makes them).
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> inProgressView_;
    std::shared_ptr<ActivityIndicatorWidget> activityIndicatorView_;
    std::shared_ptr<CornerMarkView> triangleView_;
    std::shared_ptr<UIImageView> imageReceiptView_;
    std::shared_ptr<UIImageView> expenseView_;
    std::shared_ptr<UIButton> categoryBtn_;
    std::shared_ptr<UILabel> amountLbl_;
    std::shared_ptr<UIButton> dateBtn_;
    std::shared_ptr<UILabel> distanceLbl_;
    std::shared_ptr<UILabel> unitLbl_;
    std::shared_ptr<UILabel> fromTimeLbl_;
    std::shared_ptr<UILabel> toTimeLbl_;
    std::shared_ptr<UILabel> fromAddressLbl_;
    std::shared_ptr<UILabel> toAddressLbl_;
    std::shared_ptr<UIButton> vehicleBtn_;
    std::shared_ptr<UILabel> vehicleLabel_;
    std::shared_ptr<UIButton> deleteBtn_;

    // Null until awakeFromNib makes it.
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    // Set by rowNum; until then, and after the observer is destroyed, taps are dropped.
    std::weak_ptr<HistoryViewControllerObserver> observer_;
    NSIndexPath indexPath_;

private:
    // Common end of the four tap handlers: the offset finds the row, and the member pointer picks
    // which observer method hears it.
    void report(const std::shared_ptr<UIControl>& sender, long offset, void (HistoryViewControllerObserver::*)(long));
};
