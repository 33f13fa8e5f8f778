/*
 * Declares a popup that is its own table's data source and delegate, the delegate of its text
 * fields, and the listener of both the type picker and the full-size photo viewer. The list
 * screens open it in a fixed order: create(), the delegate, the edit flag, the vehicle if one is
 * being edited, and last addSubview() on the key window. Edits gather in vehicleData_m, and the
 * opener hears of a result only through VehicleDetailsDelegate.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/VehicleIconsView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "shell/media/FullSizeImageDelegate.h"
#include "store/CatalogRecords.h"

class PhotoSource;
class UIImage;
class UIImageView;
class UILabel;
class UITextField;

// Implemented by the screens that open the editor. Both answer by reading the vehicle table again;
// the trip picker's list also makes the reported vehicle its selection.
class VehicleDetailsDelegate {
public:
    virtual ~VehicleDetailsDelegate() = default;
    virtual void didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) = 0;
};

// The "Vehicle Details" popup: name, make, model, year, type, odometer and
// photo of a vehicle. It edits a copy and stores it through the vehicle table
// at Done; only a stored vehicle is written back into the opener's object and
// reported. A photo deleted in the viewer leaves the folder when the vehicle is
// saved.
class VehicleDetailsView : public CatalogPopup,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public UITextFieldDelegate,
                           public VehicleIconViewDelegate,
                           public FullSizeImageDelegate {
public:
    static constexpr long kFieldTag = 1000;

    explicit VehicleDetailsView(CGRect frame);
    // The list screens use this instead of the constructor. A shared or weak pointer to the popup
    // itself can be had only once a shared_ptr owns it, which is not yet so while the constructor
    // runs.
    static std::shared_ptr<VehicleDetailsView> create(CGRect frame);

    // Held weakly, so an open popup does not keep its opener alive.
    void setDelegate(std::weak_ptr<VehicleDetailsDelegate> delegate) { delegate_ = std::move(delegate); }
    // The list passes false when adding and then never calls setVehicleData_(), so the blank
    // record made by the member initialiser is the one that gets filled in.
    void setIsEdit_(bool isEdit) { isEdit_ = isEdit; }
    // The vehicle to edit; the editor works on a copy of it.
    void setVehicleData_(const std::shared_ptr<VehicleData>& vehicle);

    void saveButtonTapped();
    void openViewer();

    const std::shared_ptr<VehicleData>& vehicleData_() const { return vehicleData_m; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    std::shared_ptr<UITextField> field(long row) const;
    const std::shared_ptr<UIImageView>& photoView() const { return photoView_; }
    const std::shared_ptr<UIImageView>& typeIcon() const { return typeIcon_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                    const NSIndexPath& indexPath) override;
    // UIKit's grouped tables read a height of 0 as a request for the default, so a tiny positive
    // value is what makes the header and footer vanish.
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    // The index counts from 1, as the picker derives it from its button tags: tag 103 arrives here
    // as 3.
    void didVehicleIconSelected(int index) override;
    void didVehicleViewCancel() override;
    void didDeleteBtnTapped() override;

private:
    void build();
    void makeFields();
    std::shared_ptr<UIImage> photo() const;
    void takeFieldText(long row, const std::string& text);

    std::shared_ptr<VehicleData> original_;
    // Starts as a blank record, not null, so the add path has an object to work on from the start.
    std::shared_ptr<VehicleData> vehicleData_m = std::make_shared<VehicleData>();
    bool isEdit_ = false;
    std::vector<std::shared_ptr<UITextField>> fields_;
    std::vector<std::string> removedPhotos_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIImageView> photoView_;
    std::shared_ptr<UIImageView> typeIcon_;
    std::weak_ptr<UITextField> selectedTextField_;
    std::shared_ptr<PhotoSource> photoSource_;
    std::weak_ptr<VehicleDetailsDelegate> delegate_;
};
