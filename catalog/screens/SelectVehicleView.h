#pragma once
#include <memory>

#include "catalog/screens/VehiclesTableView.h"

class UIButton;
class UILabel;

class SelectVehicleViewDelegate {
public:
    virtual ~SelectVehicleViewDelegate() = default;
    virtual void didSelectVehicle(const std::shared_ptr<VehicleData>& vehicle) = 0;
};

// Whether a picker may report the vehicle as the trip's: only one the store
// holds (a blank or unsaved vehicle has no row to link the trip to).
bool isStoredVehicle(const std::shared_ptr<VehicleData>& vehicle);

// The trip editor's "Vehicles" popup: the vehicle list, an add button and
// Done, which reports the selected vehicle when it is a stored one.
class SelectVehicleView : public UIView, public VehicleDetailsDelegate {
public:
    // initWithFrame:rectFrame:vehicleData: (create() also builds, fills and opens).
    SelectVehicleView(CGRect frame, std::shared_ptr<VehicleData> vehicle);
    static std::shared_ptr<SelectVehicleView> create(CGRect frame, CGRect rectFrame,
                                                     const std::shared_ptr<VehicleData>& vehicle);

    void setDelegate(std::weak_ptr<SelectVehicleViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void addVehicleTapped();
    void saveButtonTapped();

    const std::shared_ptr<VehiclesTableView>& vehiclesTable() const { return list_; }
    const std::shared_ptr<UILabel>& emptyState() const { return emptyState_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }

    void didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) override;

private:
    void build();

    std::shared_ptr<VehicleData> vehicleData_;
    std::shared_ptr<VehiclesTableView> list_;
    std::shared_ptr<UILabel> emptyState_;
    std::shared_ptr<UIButton> addButton_;
    bool closing_ = false;
    std::weak_ptr<SelectVehicleViewDelegate> delegate_;
};
