/*
 * Lists the stored vehicles and keeps one of them selected. vehicleData_ is the selected record
 * and selectedVehicle_ its name, which decides the ticked row, so the two are changed together.
 * create() builds the table but reads no vehicles: the list stays empty until updateVehicleList()
 * is called. A save in the editor arrives there too, through didVehicleUpdated(), while a tap on a
 * row changes the selection without reading the store.
 */
#include "catalog/screens/VehiclesTableView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppConstants.h"
#include "store/VehicleIconContainer.h"

// Members are initialised in the order of their declaration, and selectedVehicle_ is declared
// before vehicleData_. Swapping them in the class would read the name after the pointer was moved
// away and always give an empty one.
VehiclesTableView::VehiclesTableView(CGRect frame, std::shared_ptr<VehicleData> vehicle)
    : UIView(frame), selectedVehicle_(vehicle ? vehicle->name_ : ""), vehicleData_(std::move(vehicle)) {}

// build() makes the view its table's data source and delegate through shared_from_this(), so a
// shared_ptr must own the view first.
std::shared_ptr<VehiclesTableView> VehiclesTableView::create(CGRect frame, const std::shared_ptr<VehicleData>& vehicle) {
    auto view = std::make_shared<VehiclesTableView>(frame, vehicle);
    view->build();
    return view;
}

void VehiclesTableView::build() {
    tableView_ = std::make_shared<UITableView>(bounds(), UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setRowHeight(50);
    auto self = std::static_pointer_cast<VehiclesTableView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);
}

// A null vehicle clears the selection. As the editor's report also ends here, saving a vehicle
// opened with the info button selects it, even if another was ticked before.
void VehiclesTableView::updateVehicleList(const std::shared_ptr<VehicleData>& vehicle) {
    vehicleData_ = vehicle;
    selectedVehicle_ = vehicle ? vehicle->name_ : "";
    vehicleArrList_ = VehicleDataTable().getAll();
    tableView_->reloadData();
    // Called last, so a listener that asks for vehicleCount() gets the new number.
    if (listChanged_) listChanged_();
}

long VehiclesTableView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return vehicleCount(); }

std::string VehiclesTableView::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long) {
    return vehicleArrList_.empty() ? "" : "Select Vehicle";
}

// The empty list has no title and needs only a small gap; 40 leaves room for the title.
CGFloat VehiclesTableView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) {
    return vehicleArrList_.empty() ? 20 : 40;
}

std::shared_ptr<UITableViewCell> VehiclesTableView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                          const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const auto& vehicle = vehicleArrList_.at(indexPath.row);
    const bool ticked = vehicle->name_ == selectedVehicle_;
    // For a table 375 wide, content is 335: the info button spans 295 to 325 and the tick 271.5 to
    // 285, which leaves 10 between them.
    const CGFloat width = table->bounds().size.width, content = width - 40;
    auto name = VehicleIconContainer::sharedInstance().getFrontImageFrom(
        static_cast<int>(vehicle->vehicle_icon_index_.value_or(0)));
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 5, 40, 40));
    icon->setContentMode(UIViewContentModeScaleAspectFit);
    icon->setImage(templateImageWithColor(name ? UIImage::imageNamed(*name) : nullptr,
                                          ticked ? AppConstants::app_theme_color() : AppConstants::lightGrayColor()));
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(CatalogLook::label(
        CGRectMake(65, 0, (width - 30) / 2, 50), vehicle->name_, CatalogLook::avenirMedium(17),
        ticked ? AppConstants::app_tablecell_highlighted_text_color() : AppConstants::app_tablecell_text_color(),
        NSTextAlignment::Left));
    auto info = UIButton::buttonWithType(UIButtonTypeInfoLight);
    info->setFrame(CGRectMake(content - 40, 10, 30, 30));
    info->setTintColor(AppConstants::app_theme_color());
    // The row travels as tag 100 + row, so row 2 is 102, and vehicleInfoTapped() takes the 100 off
    // again. The handler keeps its own copy of the tag from when the cell was made.
    info->setTag(100 + indexPath.row);
    std::weak_ptr<VehiclesTableView> weak = std::static_pointer_cast<VehiclesTableView>(shared_from_this());
    info->addTarget(UIControlEventTouchUpInside, [weak, tag = 100 + indexPath.row](const auto&) {
        if (auto self = weak.lock()) self->vehicleInfoTapped(tag);
    });
    cell->contentView()->addSubview(info);
    // 19.75 plus half of 10.5 is 25, the middle of the 50 high row.
    auto mark = CatalogLook::tick(CGRectMake(content - 40 - 10 - 13.5, 19.75, 13.5, 10.5));
    mark->setHidden(!ticked);
    cell->contentView()->addSubview(mark);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// Reloads all rows, since the old tick must go as well as the new one appear. The list itself is
// unchanged, so listChanged_ is not called.
void VehiclesTableView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) {
    vehicleData_ = vehicleArrList_.at(indexPath.row);
    selectedVehicle_ = vehicleData_->name_;
    tableView_->reloadData();
}

void VehiclesTableView::vehicleInfoTapped(long tag) {
    const long row = tag - 100;
    auto keyWindow = AppConstants::keyWindow();
    // The tag may come from a cell made before the list shrank, so the row is checked before it is
    // used as an index.
    if (row < 0 || row >= vehicleCount() || !keyWindow) return;
    auto editor = VehicleDetailsView::create(keyWindow->bounds());
    editor->setDelegate(std::static_pointer_cast<VehiclesTableView>(shared_from_this()));
    editor->setIsEdit_(true);
    editor->setVehicleData_(vehicleArrList_[row]);
    keyWindow->addSubview(editor);
}
