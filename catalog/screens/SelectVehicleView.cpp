/*
 * Builds a popup around a vehicle list, lets the user add a vehicle through a separate editor, and
 * reports the selection when Done is tapped. create() makes the view, builds its parts, fills the
 * list and then opens it, in that order. A vehicle saved in the editor comes back through
 * didVehicleUpdated, which hands it to the list. Done reads the selection from the list, so this
 * class keeps no copy of it.
 */
#include "catalog/screens/SelectVehicleView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"

bool isStoredVehicle(const std::shared_ptr<VehicleData>& vehicle) {
    // The tests run from cheap to costly: null first, then an empty id, and only then the store
    // lookup.
    return vehicle && !vehicle->v_id_.empty() && VehicleDataTable().get(vehicle->v_id_) != nullptr;
}

SelectVehicleView::SelectVehicleView(CGRect frame, std::shared_ptr<VehicleData> vehicle)
    : UIView(frame), vehicleData_(std::move(vehicle)) {}

// The building is done here and not in the constructor because build() calls shared_from_this(),
// which needs a shared pointer that already owns the view. The second rectangle is ignored.
std::shared_ptr<SelectVehicleView> SelectVehicleView::create(CGRect frame, CGRect,
                                                             const std::shared_ptr<VehicleData>& vehicle) {
    auto view = std::make_shared<SelectVehicleView>(frame, vehicle);
    view->build();
    view->list_->updateVehicleList(vehicle);
    PopupAnimator::openStandard(nullptr, view);
    return view;
}

void SelectVehicleView::build() {
    setBackgroundColor(AppConstants::app_background_color());
    setClipsToBounds(true);
    const CGFloat W = bounds().size.width, H = bounds().size.height, S = AppConstants::statusBarHeight();
    addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(65, S, W - 130, 50), "Vehicles",
                                     CatalogLook::avenirMedium(18)));
    // The handlers below are stored in controls that this view owns. A strong pointer in them
    // would form a cycle and keep the view alive after closing.
    std::weak_ptr<SelectVehicleView> weak = std::static_pointer_cast<SelectVehicleView>(shared_from_this());
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(W - 85), S, 80, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    addSubview(done);
    list_ = VehiclesTableView::create(CGRectMake(0, S + 50, W, H - 2 * S - 140), vehicleData_);
    addSubview(list_);
    addButton_ = CatalogLook::addButton(CGRectMake((W - 150) / 2, H - 120 - S, 150, 120), "Add a Vehicle");
    addButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->addVehicleTapped();
    });
    addSubview(addButton_);
    // The hint is placed from the button's frame, so it ends exactly where the button begins: a
    // button at y 677 puts the 60-point hint at 617.
    emptyState_ = CatalogLook::emptyHint(CGRectMake(15, addButton_->frame().origin.y - 60, W - 30, 60),
                                         "Create a vehicle by tapping '+' button below");
    addSubview(emptyState_);
    // Set before create() fills the list, so the callback is already in place for the first fill.
    list_->setListChanged([weak] {
        if (auto self = weak.lock()) CatalogLook::showHint(self->emptyState_, self->list_->vehicleCount() == 0);
    });
}

void SelectVehicleView::addVehicleTapped() {
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    auto editor = VehicleDetailsView::create(keyWindow->bounds());
    editor->setDelegate(std::static_pointer_cast<SelectVehicleView>(shared_from_this()));
    // False because the editor is opened for a new vehicle, not a stored one.
    editor->setIsEdit_(false);
    keyWindow->addSubview(editor);
}

void SelectVehicleView::didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) {
    list_->updateVehicleList(vehicle);
}

void SelectVehicleView::saveButtonTapped() {
    // A second tap while the popup is closing must not report the vehicle or start the closing
    // again.
    if (closing_) return;
    closing_ = true;
    auto chosen = list_->selectedVehicleData();
    // A blank vehicle (nothing stored, or the editor's unsaved one) is no choice.
    if (isStoredVehicle(chosen))
        if (auto listener = delegate_.lock()) listener->didSelectVehicle(chosen);
    PopupAnimator::closeStandard(shared_from_this(), nullptr, shared_from_this());
}
