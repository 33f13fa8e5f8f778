/*
 * Declares a screen that serves as data source and delegate of its own table and as listener of
 * the vehicle editor. Its callbacks share one list, in which a vehicle's position is its table
 * row, so a change to the list must be followed by an update of the table.
 */
#pragma once
#include <memory>
#include <optional>

#include "catalog/screens/VehicleDetailsView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "store/tables/VehicleDataTable.h"

class UIButton;
class UILabel;

// The settings screen "Vehicles": the vehicles in store order, add, edit on a
// tap, delete (with its photo) after a confirmation asked by a swipe or a long press.
class VehicleListViewCtrl : public UIViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public VehicleDetailsDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void addVehicle();
    void showList();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const VehicleList& vehicleArrList_() const { return vehicleArrList_m; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<UILabel>& emptyState() const { return emptyState_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    // UIKit offers the delete swipe only if the data source implements the commit method. C++
    // cannot ask an object for that, so the answer is given explicitly.
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;

    // The vehicle passed in is not needed: reading everything again picks up new and changed
    // vehicles alike.
    void didVehicleUpdated(const std::shared_ptr<VehicleData>&) override { showList(); }

private:
    void askToDelete(const NSIndexPath& indexPath);
    void deleteSelected();

    VehicleList vehicleArrList_m;
    // Set when the question is asked and emptied after the deletion. Cancel leaves it set, and the
    // next question overwrites it.
    std::optional<NSIndexPath> selectedIndexpath_;
    // The vehicle last opened for editing; it stays set after the editor closes.
    std::shared_ptr<VehicleData> vehicleData_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<UILabel> emptyState_;
};
