#pragma once
#include <memory>

#include "catalog/screens/VehicleDetailsView.h"
#include "store/AppConstants.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "store/tables/VehicleDataTable.h"

class UIButton;
class UIImageView;
class UILabel;

class HistoryVehicleListViewDelegate {
public:
    virtual ~HistoryVehicleListViewDelegate() = default;
    virtual void didUpdateVehicleData(const std::shared_ptr<VehicleData>& vehicle) = 0;
    virtual void didVehicleViewCancel() {}
    virtual void didShowHideVehicleImage(bool shown) { (void)shown; }
};

// A row of the history list's vehicle popup: icon, name and tick.
class CustomVehicleTableViewCell : public UITableViewCell {
public:
    explicit CustomVehicleTableViewCell(std::string reuseIdentifier);
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UIImageView> tickImageView_;
};

// The vehicle popup of a history row: a card with the vehicle list, Add,
// Cancel and Done. Done reports the selected vehicle when it is a stored one;
// otherwise it closes like Cancel. It covers the window, its card in the area
// of the window it was made for (the page column, for the history).
class HistoryVehicleListView : public UIView,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public VehicleDetailsDelegate {
public:
    // initWithFrame:VehicleData:rectFrame: (create() also builds, fills and opens).
    HistoryVehicleListView(const AppConstants::PopupPlacement& place, std::shared_ptr<VehicleData> vehicle);
    static std::shared_ptr<HistoryVehicleListView> create(CGRect frame, const std::shared_ptr<VehicleData>& vehicle,
                                                          CGRect rectFrame);

    void setDelegate(std::weak_ptr<HistoryVehicleListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void addVehicleButtonTapped();
    void cancelButtonTapped();
    void doneButtonTapped();

    const std::shared_ptr<VehicleData>& vehicleData_() const { return vehicleData_m; }
    // The outlets.
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UILabel> noVehicleLabel_;
    std::shared_ptr<UITableView> tableView_;

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void accessoryButtonTappedForRowWithIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                  const NSIndexPath& indexPath) override;

    void didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) override;

private:
    void build();
    void reload();
    void openEditor(const std::shared_ptr<VehicleData>& vehicle, bool isEdit);
    void close();

    CGRect area_;
    std::shared_ptr<VehicleData> vehicleData_m;
    VehicleList vehicleArrList_;
    bool closing_ = false;
    std::weak_ptr<HistoryVehicleListViewDelegate> delegate_;
};
