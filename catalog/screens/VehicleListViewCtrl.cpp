/*
 * Shows the stored vehicles and lets the user add, edit and delete them. Table rows are positions
 * in vehicleArrList_m, which showList() refills from the vehicle table whenever the screen
 * appears, an editor reports a saved vehicle or a deletion is done. Adding and editing put a
 * VehicleDetailsView over the key window with this screen as its delegate. Deleting goes from
 * askToDelete() through the alert to deleteSelected(), with the row kept in selectedIndexpath_ in
 * between.
 */
#include "catalog/screens/VehicleListViewCtrl.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/VehicleCatalogue.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "store/AppConstants.h"
#include "store/VehicleIconContainer.h"

// Creates the table and the hint that showList() uses, so it has to run before viewWillAppear(),
// as UIKit's order of calls ensures.
void VehicleListViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setTitle("Vehicles");
    const CGFloat V = view()->bounds().size.height, W = AppConstants::appScreenWidth();
    const CGFloat N = CatalogLook::navigationBarHeight(*this), T = CatalogLook::tabBarHeight(*this);
    const CGFloat S = AppConstants::statusBarHeight();
    auto self = std::static_pointer_cast<VehicleListViewCtrl>(shared_from_this());
    // The bars are taken off the full height. With V = 800, N = 44, T = 49 and S = 20 the list is
    // 687 high, and the add button below runs from 547 to 667, ending 20 above the list's lower
    // edge.
    tableView_ = CatalogLook::settingsList(CGRectMake(0, 0, W, V - N - T - S), self, self);
    // The screen owns the table and the button, which own these handlers; weak pointers avoid a
    // cycle that would keep the screen alive.
    std::weak_ptr<VehicleListViewCtrl> weak = self;
    auto press = std::make_shared<UILongPressGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto screen = weak.lock();
        // A long press also reports when the finger moves and lifts. Acting on the began state
        // alone gives one alert per press.
        if (!screen || r->state() != UIGestureRecognizerStateBegan) return;
        // The point is taken in the table's own coordinates, so scrolling is accounted for. A
        // press on the empty area below the rows gives no index path and is ignored.
        auto row = screen->tableView_->indexPathForRowAtPoint(r->locationInView(screen->tableView_));
        if (row) screen->askToDelete(*row);
    });
    press->setMinimumPressDuration(1.0);
    tableView_->addGestureRecognizer(press);
    view()->addSubview(tableView_);
    // 20 above the tab bar, caption and all (the view loads the whole screen high).
    addButton_ =
        CatalogLook::addButton(CGRectMake((W - 150) / 2, V - (S + N + T + 120 + 20), 150, 120), "Add a Vehicle");
    addButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->addVehicle();
    });
    view()->addSubview(addButton_);
    // Placed from the button's frame, so the button must exist first; the 60 high hint ends
    // exactly where the button begins.
    emptyState_ = CatalogLook::emptyHint(CGRectMake(15, addButton_->frame().origin.y - 60, W - 30, 60),
                                         "Create a vehicle by tapping '+' button below");
    view()->addSubview(emptyState_);
    CatalogLook::addBackButton(*this);
}

void VehicleListViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    showList();
}

// The list is replaced before the reload because the table's callbacks read their row count and
// contents from it.
void VehicleListViewCtrl::showList() {
    vehicleArrList_m = VehicleDataTable().getAll();
    CatalogLook::showHint(emptyState_, vehicleArrList_m.empty());
    tableView_->reloadData();
}

long VehicleListViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(vehicleArrList_m.size());
}

std::shared_ptr<UITableViewCell> VehicleListViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                            const NSIndexPath& indexPath) {
    // A new cell is made for each request instead of reusing one, so the subviews added below
    // never pile up on an old cell.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "kCell");
    const auto& vehicle = vehicleArrList_m.at(indexPath.row);
    // A vehicle without a stored icon index is looked up as 0; if no image name comes back, the
    // icon stays blank and the row is still shown.
    auto name = VehicleIconContainer::sharedInstance().getFrontImageFrom(
        static_cast<int>(vehicle->vehicle_icon_index_.value_or(0)));
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 5, 40, 40));
    icon->setContentMode(UIViewContentModeScaleAspectFit);
    icon->setImage(name ? UIImage::imageNamed(*name) : nullptr);
    cell->contentView()->addSubview(icon);
    const CGFloat width = table->bounds().size.width;
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(65, 0, (width - 30) / 2, 50), vehicle->name_,
                                                       CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
    cell->setAccessoryView(std::make_shared<UIImageView>(UIImage::imageNamed("rightArrow")));
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// Opens the editor without a vehicle, so it fills in its own blank record. Without a key window
// nothing happens.
void VehicleListViewCtrl::addVehicle() {
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    auto editor = VehicleDetailsView::create(AppConstants::appPageFrame());
    editor->setDelegate(std::static_pointer_cast<VehicleListViewCtrl>(shared_from_this()));
    editor->setIsEdit_(false);
    keyWindow->addSubview(editor);
}

void VehicleListViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                  const NSIndexPath& indexPath) {
    // Done before the key window check, so the row does not stay highlighted when no editor can be
    // opened.
    table->deselectRowAtIndexPath(indexPath, true);
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    vehicleData_ = vehicleArrList_m.at(indexPath.row);
    auto editor = VehicleDetailsView::create(AppConstants::appPageFrame());
    editor->setDelegate(std::static_pointer_cast<VehicleListViewCtrl>(shared_from_this()));
    editor->setIsEdit_(true);
    // The editor receives the very object the list holds and writes a stored edit back into it;
    // didVehicleUpdated() then reads the whole list again.
    editor->setVehicleData_(vehicleData_);
    keyWindow->addSubview(editor);
}

// A swipe deletes nothing by itself: the row stays until the alert is confirmed, just as after a
// long press.
void VehicleListViewCtrl::commitEditingStyle(const std::shared_ptr<UITableView>&, UITableViewCellEditingStyle,
                                             const NSIndexPath& indexPath) {
    askToDelete(indexPath);
}

void VehicleListViewCtrl::askToDelete(const NSIndexPath& indexPath) {
    if (indexPath.row >= static_cast<long>(vehicleArrList_m.size())) return;
    selectedIndexpath_ = indexPath;
    auto alert = UIAlertController::alertControllerWithTitle(
        "Alert", stringWithFormat("Do you want to delete vehicle \u2018%@\u2019", vehicleArrList_m[indexPath.row]->name_),
        UIAlertControllerStyleAlert);
    std::weak_ptr<VehicleListViewCtrl> weak = std::static_pointer_cast<VehicleListViewCtrl>(shared_from_this());
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleDefault, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->deleteSelected();
    }));
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    presentViewController(alert, true, nullptr);
}

void VehicleListViewCtrl::deleteSelected() {
    // Checked again because the list may have been read anew while the alert was open. A
    // remembered row 2 is out of range once only two vehicles are left, and nothing is deleted
    // then.
    if (!selectedIndexpath_ || selectedIndexpath_->row >= static_cast<long>(vehicleArrList_m.size())) return;
    // Copies the shared_ptr, so the record outlives the erase and can still be handed to remove().
    auto vehicle = vehicleArrList_m[selectedIndexpath_->row];
    // The array must shrink before the table row goes: UIKit compares the data source's new row
    // count with the deletion and raises an exception if 3 rows less 1 do not give 2.
    vehicleArrList_m.erase(vehicleArrList_m.begin() + selectedIndexpath_->row);
    tableView_->deleteRowsAtIndexPaths({*selectedIndexpath_}, UITableViewRowAnimationAutomatic);
    // Has to come before showList(), which reads the store again and would otherwise bring the
    // deleted vehicle back into the list.
    VehicleCatalogue::remove(vehicle);
    selectedIndexpath_.reset();
    showList();
}
