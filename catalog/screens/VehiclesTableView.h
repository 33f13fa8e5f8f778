#pragma once
#include <memory>
#include <string>

#include "catalog/screens/VehicleDetailsView.h"
#include "platform/ui/UITableView.h"
#include "store/tables/VehicleDataTable.h"

// The list of the trip editor's vehicle picker: every stored vehicle with its
// type icon, the selected one (by name) ticked, an info button per row that
// opens the vehicle in the editor.
class VehiclesTableView : public UIView,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public VehicleDetailsDelegate {
public:
    // initWithFrame:VehicleData: (create() also builds the table).
    VehiclesTableView(CGRect frame, std::shared_ptr<VehicleData> vehicle);
    static std::shared_ptr<VehiclesTableView> create(CGRect frame, const std::shared_ptr<VehicleData>& vehicle);

    // Selects the vehicle, reads the list again and reloads.
    void updateVehicleList(const std::shared_ptr<VehicleData>& vehicle);
    const std::shared_ptr<VehicleData>& selectedVehicleData() const { return vehicleData_; }
    long vehicleCount() const { return static_cast<long>(vehicleArrList_.size()); }
    void vehicleInfoTapped(long tag);
    // Told when the list was read again (the picker's empty state follows it).
    void setListChanged(std::function<void()> changed) { listChanged_ = std::move(changed); }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    void didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) override { updateVehicleList(vehicle); }

private:
    void build();

    VehicleList vehicleArrList_;
    std::string selectedVehicle_;
    std::shared_ptr<VehicleData> vehicleData_;
    std::shared_ptr<UITableView> tableView_;
    std::function<void()> listChanged_;
};
