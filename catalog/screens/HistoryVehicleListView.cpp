/*
 * Shows a card with the vehicles read from the vehicle table, of which the user can tick, add or
 * edit one. Tapping a row just changes the vehicle held in this view; the delegate hears of it at
 * Done. Add and a row's (i) open the vehicle editor, whose result comes back through
 * didVehicleUpdated(), is stored and becomes the ticked vehicle. Cancel and Done both end in
 * close(), which runs once and removes the view after its animation.
 */
#include "catalog/screens/HistoryVehicleListView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/screens/SelectVehicleView.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/VehicleIconContainer.h"

// The parts are placed for a row 70 points high: the icon has 15 points above and below its 40,
// and the tick's middle is at 29.75 + 10.5 / 2 = 35, half the row. They become subviews of the
// cell in cellForRowAtIndexPath().
CustomVehicleTableViewCell::CustomVehicleTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {
    iconImageView_ = std::make_shared<UIImageView>(CGRectMake(15, 15, 40, 40));
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    textLabel_ = std::make_shared<UILabel>(CGRectMake(65, 0, 180, 70));
    textLabel_->setFont(CatalogLook::avenirMedium(17));
    tickImageView_ = CatalogLook::tick(CGRectMake(250, 29.75, 13.5, 10.5));
}

HistoryVehicleListView::HistoryVehicleListView(const AppConstants::PopupPlacement& place,
                                               std::shared_ptr<VehicleData> vehicle)
    : UIView(place.frame), area_(place.area), vehicleData_m(std::move(vehicle)) {}

std::shared_ptr<HistoryVehicleListView> HistoryVehicleListView::create(CGRect frame,
                                                                       const std::shared_ptr<VehicleData>& vehicle,
                                                                       CGRect) {
    // build() calls shared_from_this(), so it needs an existing shared pointer and can't run in
    // the constructor. reload() then uses the table and hint that build() made, and the animation
    // its card, so this order must stay.
    auto view = std::make_shared<HistoryVehicleListView>(AppConstants::popupPlacement(frame), vehicle);
    view->build();
    view->reload();
    PopupAnimator::openStandard(view, view->popupView_);
    return view;
}

void HistoryVehicleListView::build() {
    setClipsToBounds(true);
    const CGFloat W = area_.size.width, H = area_.size.height;
    // In an area 400 wide and 800 high at the origin, the card is at (20, 120) and measures 360 by
    // 480. The table gets 480 - 100 = 380 points between the title bar and the Add button, each 50
    // high.
    popupView_ = std::make_shared<UIView>(CGRectMake(area_.origin.x + 20, area_.origin.y + H * 0.15, W - 40, H * 0.6));
    CatalogLook::styleCard(*popupView_);
    addSubview(popupView_);
    const CGFloat cardWidth = popupView_->bounds().size.width, cardHeight = popupView_->bounds().size.height;
    popupView_->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, cardWidth, 50), CGRectMake(80, 0, cardWidth - 160, 50),
                                                 "Vehicles", CatalogLook::avenirMedium(18)));
    // The buttons belong to the card, which this view owns; a strong pointer in their actions
    // would form a cycle and keep the popup alive.
    std::weak_ptr<HistoryVehicleListView> weak = std::static_pointer_cast<HistoryVehicleListView>(shared_from_this());
    auto button = [&](CGRect frame, const std::string& title, void (HistoryVehicleListView::*action)()) {
        auto made = CatalogLook::barButton(frame, title);
        made->addTarget(UIControlEventTouchUpInside, [weak, action](const auto&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        made->setAnswersEscape(title == "Cancel");
        popupView_->addSubview(made);
    };
    button(CGRectMake(0, 0, 80, 50), "Cancel", &HistoryVehicleListView::cancelButtonTapped);
    button(CGRectMake(cardWidth - 80, 0, 80, 50), "Done", &HistoryVehicleListView::doneButtonTapped);
    button(CGRectMake((cardWidth - 120) / 2, cardHeight - 50, 120, 50), "Add", &HistoryVehicleListView::addVehicleButtonTapped);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, 50, cardWidth, cardHeight - 100),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setRowHeight(UITableViewAutomaticDimension);
    tableView_->setEstimatedRowHeight(70);
    auto self = std::static_pointer_cast<HistoryVehicleListView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    popupView_->addSubview(tableView_);
    noVehicleLabel_ = CatalogLook::emptyHint(CGRectMake(15, 70, cardWidth - 30, 60), "No vehicles yet. Tap Add to create one.");
    popupView_->addSubview(noVehicleLabel_);
}

void HistoryVehicleListView::reload() {
    // The row callbacks index this list, so the table must be reloaded whenever the list changes.
    vehicleArrList_ = VehicleDataTable().getAll();
    tableView_->reloadData();
    CatalogLook::showHint(noVehicleLabel_, vehicleArrList_.empty());
}

long HistoryVehicleListView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(vehicleArrList_.size());
}

std::shared_ptr<UITableViewCell> HistoryVehicleListView::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<CustomVehicleTableViewCell>("cellIdentifier");
    cell->setFrame(CGRectMake(0, 0, table->bounds().size.width, 70));
    const auto& vehicle = vehicleArrList_.at(indexPath.row);
    // Vehicles are matched by name, not by pointer, so the tick does not depend on reload()
    // bringing back the same objects. Without a selected vehicle no row is ticked.
    const bool ticked = vehicleData_m && vehicle->name_ == vehicleData_m->name_;
    // A vehicle without an icon index takes the image of index 0; when no image name comes back,
    // the row shows no image.
    auto name = VehicleIconContainer::sharedInstance().getFrontImageFrom(
        static_cast<int>(vehicle->vehicle_icon_index_.value_or(0)));
    cell->iconImageView_->setImage(name ? UIImage::imageNamed(*name) : nullptr);
    cell->textLabel_->setText(vehicle->name_);
    cell->textLabel_->setTextColor(ticked ? AppConstants::app_tablecell_highlighted_text_color()
                                          : AppConstants::app_tablecell_text_color());
    cell->tickImageView_->setHidden(!ticked);
    for (const auto& part : {std::shared_ptr<UIView>(cell->iconImageView_), std::shared_ptr<UIView>(cell->textLabel_),
                             std::shared_ptr<UIView>(cell->tickImageView_)})
        cell->contentView()->addSubview(part);
    cell->setAccessoryType(UITableViewCellAccessoryDetailButton);
    // The (i) in the application's colour, as the trip picker's.
    cell->setTintColor(AppConstants::app_theme_color());
    return cell;
}

void HistoryVehicleListView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                     const NSIndexPath& indexPath) {
    // The choice stays in this view until Done, and Cancel drops it. The full reload also clears
    // the tick of the row chosen before.
    vehicleData_m = vehicleArrList_.at(indexPath.row);
    tableView_->reloadData();
}

void HistoryVehicleListView::accessoryButtonTappedForRowWithIndexPath(const std::shared_ptr<UITableView>&,
                                                                      const NSIndexPath& indexPath) {
    openEditor(vehicleArrList_.at(indexPath.row), true);
}

void HistoryVehicleListView::openEditor(const std::shared_ptr<VehicleData>& vehicle, bool isEdit) {
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    // Over the same area of the window as the list.
    auto editor = VehicleDetailsView::create(convertRect(area_, keyWindow));
    editor->setDelegate(std::static_pointer_cast<HistoryVehicleListView>(shared_from_this()));
    editor->setIsEdit_(isEdit);
    if (isEdit) editor->setVehicleData_(vehicle);
    keyWindow->addSubview(editor);
}

void HistoryVehicleListView::addVehicleButtonTapped() { openEditor(nullptr, false); }

void HistoryVehicleListView::didVehicleUpdated(const std::shared_ptr<VehicleData>& vehicle) {
    // Stored before reload(), which reads the table again and would otherwise show the old values.
    VehicleDataTable().update(vehicle);
    vehicleData_m = vehicle;
    reload();
}

void HistoryVehicleListView::close() {
    // A second tap while the card shrinks must not start another animation.
    if (closing_) return;
    closing_ = true;
    setUserInteractionEnabled(false);
    std::weak_ptr<UIView> weak = shared_from_this();
    // The card shrinks to 40 percent and fades at the middle of the view while the background
    // turns clear. The view leaves its superview when the animation ends; the weak pointer there
    // allows for a view already gone.
    UIView::animateWithDuration(
        0.5, 0.1, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [card = popupView_, self = shared_from_this()] {
            card->setCenter(CGPointMake(self->bounds().size.width / 2, self->bounds().size.height / 2));
            card->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
            card->setAlpha(0);
            self->setBackgroundColor(UIColor::clearColor());
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

void HistoryVehicleListView::cancelButtonTapped() { close(); }

void HistoryVehicleListView::doneButtonTapped() {
    // close() has this test too, but here it also keeps a second Done from reporting the vehicle
    // twice.
    if (closing_) return;
    if (isStoredVehicle(vehicleData_m))
        if (auto listener = delegate_.lock()) listener->didUpdateVehicleData(vehicleData_m);
    close();
}
