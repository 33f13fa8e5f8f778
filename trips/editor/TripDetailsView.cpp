/*
 * Runs the trip editor: a bar with Cancel and Save over a grouped table whose rows show the draft
 * inherited from TripDetailsDelegate. A trip enters through setTripDataEx, which copies it into
 * the draft and fills gaps with defaults. Taps on rows open popups, whose answers change the draft
 * and redraw the table. Save copies the draft back into the record and informs the delegate,
 * before closing for a new trip and after closing for an edited one. Closing is asynchronous: the
 * stored completion runs once the view has left its superview.
 */
#include "trips/editor/TripDetailsView.h"

#include <any>

#include "catalog/services/ReceiptPhotos.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertAction.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/MileConstants.h"
#include "shell/controls/ZVParentViewController.h"
#include "shell/controls/ZVStringUtils.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "trips/maps/PlaceContainerView.h"
#include "store/AppSettingManager.h"
#include "store/PlaceData.h"
#include "store/TripDataEx.h"
#include "store/VehicleIconContainer.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/logging/FileLogger.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/VehicleDataTable.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/editor/TripDetailTableViewCell.h"
#include "trips/history/HistoryConstants.h"

namespace {
// The bar and its buttons use this less 12, which makes 44.
constexpr CGFloat kBarHeight = 56;
// Also used by anchorFor, which takes half of it as the middle of a row.
constexpr CGFloat kEstimatedRow = 50;
constexpr CGFloat kPanelMargin = 10;

struct TypeLook {
    const char* icon;
    std::shared_ptr<UIColor> color;
};

// Compares the exact, case-sensitive names; an unknown or empty type gets the neutral icon and
// colour.
TypeLook lookOf(const std::string& type) {
    if (type == "Business") return {"t_business", MileConstants::businessTextColor()};
    if (type == "Medical") return {"t_medical", MileConstants::medicalTextColor()};
    if (type == "Charity") return {"t_charity", MileConstants::charityTextColor()};
    if (type == "Personal") return {"t_personal", MileConstants::personalTextColor()};
    return {"g_others.png", MileConstants::noneTextColor()};
}

// Keyed by mileage category. A category outside these four has no event, and saving then logs
// none.
const std::map<std::string, std::string>& savedTripEvents() {
    static const std::map<std::string, std::string> events = {
        {"Business", "newTrip_business"},
        {"Personal", "newTrip_personal"},
        {"Medical", "newTrip_medical"},
        {"Charity", "newTrip_charity"},
    };
    return events;
}

// Sets the shared look; position and action are left to the caller.
std::shared_ptr<UIButton> barButton(const std::string& title) {
    auto button = std::make_shared<UIButton>();
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    return button;
}

// Puts a reused cell back to a plain row: arrow shown, unit, field and address block hidden, texts
// empty. Without this a row would keep parts of the one the cell showed before, so a part newly
// changed in cellForRowAtIndexPath needs its reset here.
void resetCell(TripDetailTableViewCell& cell) {
    cell.unitLabel_->setHidden(true);
    cell.rightArrowImageView_->setHidden(false);
    cell.odoTextField_->setHidden(true);
    cell.odoTextField_->setEnabled(false);
    cell.odoTextField_->setText("");
    cell.odoTextField_->setPlaceholder("");
    // Tag 0 keeps the delegate from treating the field as an odometer after the cell has moved to
    // another row.
    cell.odoTextField_->setTag(0);
    for (const auto& label : {cell.detailTextLabel_, cell.miniDetailTextLabel_}) {
        label->setText("");
        label->setTextColor(AppConstants::app_tablecell_detail_text_color());
        label->setFont(UIFont::fontWithName("Avenir-Medium", 17));
        label->setNumberOfLines(1);
    }
    cell.textLabel_->setText("");
    cell.textLabel_->setHidden(false);
    cell.iconImageView_->setImage(nullptr);
    cell.addressContainerView_->setHidden(true);
    // A reused cell lays its value out again for the parts this row shows.
    cell.setNeedsLayout();
}
}  // namespace

// Construction takes two steps because build calls shared_from_this, which works only once a
// shared_ptr owns the object. Inside the constructor that isn't yet so.
std::shared_ptr<TripDetailsView> TripDetailsView::create(CGRect frame) {
    auto view = std::make_shared<TripDetailsView>(Token{}, frame);
    view->build();
    return view;
}

TripDetailsView::TripDetailsView(Token, CGRect frame) : TripDetailsDelegate(frame) {}

TripDetailsView::~TripDetailsView() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// The layout of the interface file "TripDetailsView" and the look of the editor.
void TripDetailsView::build() {
    // The handlers below hold this weak pointer. The editor owns its buttons and they own their
    // handlers, so a shared one would keep the editor alive through itself.
    std::weak_ptr<TripDetailsView> weak = std::static_pointer_cast<TripDetailsView>(shared_from_this());
    NSNotificationCenter::defaultCenter().addObserver(weak, UIKeyboardWillShowNotification, [weak](const auto& note) {
        if (auto self = weak.lock()) self->keyboardOnScreen(note);
    });
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    setClipsToBounds(true);
    const CGRect area = bounds();
    bgView_ = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    bgView_->setBackgroundColor(AppConstants::app_background_color());
    addSubview(bgView_);

    // The bar starts below the status bar's strip, which it fills in its colour.
    const CGFloat top = AppConstants::statusBarHeight();
    // With a status bar of 20 the bar ends at 64. The table then starts at 74, and in a view 667
    // high it is 583 tall and ends at 657, 10 above the foot.
    const CGFloat barBottom = top + kBarHeight - 12;
    navView_ = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, barBottom));
    navView_->setBackgroundColor(UIColor::whiteColor());
    bgView_->addSubview(navView_);
    // The buttons reach 85 in from either side, so the title's inset of 90 stays clear of them.
    navLabel_ = std::make_shared<UILabel>(CGRectMake(90, top, area.size.width - 180, kBarHeight - 12));
    navLabel_->setTextAlignment(NSTextAlignment::Center);
    navLabel_->setTextColor(AppConstants::app_navBar_title_color());
    navLabel_->setFont(UIFont::fontWithName("Avenir-Heavy", 18));
    navView_->addSubview(navLabel_);
    cancelBtn_ = barButton("Cancel");
    // A new trip's Cancel; a stored trip's editor hides it, so Save stays its only way out.
    cancelBtn_->setAnswersEscape();
    cancelBtn_->setFrame(CGRectMake(5, top, 80, kBarHeight - 12));
    cancelBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->cancelButtonTapped();
    });
    doneBtn_ = barButton("Save");
    doneBtn_->setFrame(CGRectMake(area.size.width - 85, top, 80, kBarHeight - 12));
    doneBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    navView_->addSubview(cancelBtn_);
    navView_->addSubview(doneBtn_);

    auto table = std::make_shared<UITableView>(
        CGRectMake(kPanelMargin, barBottom + kPanelMargin, area.size.width - 2 * kPanelMargin,
                   area.size.height - barBottom - 2 * kPanelMargin),
        UITableViewStyleGrouped);
    table->setBackgroundColor(UIColor::clearColor());
    setCardShadow(*table);
    // Lets rows differ in height; the cell itself answers 50, 64 or 96 depending on its contents.
    table->setRowHeight(UITableViewAutomaticDimension);
    table->setEstimatedRowHeight(kEstimatedRow);
    table->registerClass<TripDetailTableViewCell>(TripDetailTableViewCell::kReuseIdentifier);
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(weak.lock()));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(weak.lock()));
    bgView_->addSubview(table);
    // From here on the inherited callbacks have a table to reload.
    setTableView(table);
    PopupAnimator::openStandard(nullptr, bgView_);
}

void TripDetailsView::setIsEdit(bool isEdit) {
    // Also decides which way saveButtonTapped goes.
    isEdit_ = isEdit;
    navLabel_->setText(isEdit ? "Edit Trip" : "Add Trip");
    // An edit ends only by saving.
    cancelBtn_->setHidden(isEdit);
}

// Writes the type to the record at once, not just on saving. Loading a trip afterwards replaces
// tripType_ with the type in that trip, so a type meant to last is set after setTripDataEx. The
// reload is needed because the type decides the number of sections.
void TripDetailsView::setTripType(const std::string& type) {
    tripType_ = type;
    if (tripDataEx_ && tripDataEx_->tData_) tripDataEx_->tData_->trip_type_ = type;
    FileLogger::instance().writeToTextFileWithText(
        "TripData Type " + (tripDataEx_ && tripDataEx_->tData_ ? tripDataEx_->tData_->trip_type_ : type));
    reload();
}

void TripDetailsView::setTripDataEx(std::shared_ptr<TripDataEx> trip) {
    // A null trip becomes an empty one, and a missing tData_ is created, because setTripDatas and
    // saveButtonTapped use both without checking. The record isn't copied: saving changes the
    // object the caller passed in.
    tripDataEx_ = trip ? std::move(trip) : std::make_shared<TripDataEx>();
    if (!tripDataEx_->tData_) tripDataEx_->tData_ = std::make_shared<TripData>();
    setTripDatas();
}

// Loads the draft from the record, then fills what is missing. The order matters: the photo names
// need the expense lists, and the readings need the vehicle.
void TripDetailsView::setTripDatas() {
    const auto& trip = *tripDataEx_->tData_;
    tripName_ = trip.tripName_;
    tripExpenses_ = trip.totalExpense_;
    startDate_ = trip.startDate_;
    endDate_ = trip.endDate_;
    startOdometer_ = trip.startOdometer_;
    endOdometer_ = trip.endOdometer_;
    meters_ = trip.meters_;
    status_ = trip.statusType_;
    mileageRate_ = trip.mileageRate_;
    notes_ = trip.notes_;
    tripType_ = trip.trip_type_;
    tripExepenseList_ = tripDataEx_->expenseDataList_;
    consolidatedExpenseList_ = tripDataEx_->consolidatedExpenseList_;
    vehicleData_ = tripDataEx_->vehicleData_;
    originPlaceData_ = tripDataEx_->originPlaceData_;
    destinPlaceData_ = tripDataEx_->destinationPlaceData_;
    merchantList_ = tripDataEx_->merchantDataList_;
    consolidatedMerchantList_ = tripDataEx_->consolidatedMerchantList_;
    // Remembers the photos the trip came with, so that Cancel can tell them from those added
    // during this edit.
    photosAtOpen_ = ReceiptPhotos::namedBy(tripExepenseList_, consolidatedExpenseList_.get());

    if (mileageRate_.empty()) mileageRate_ = AppSettingManager::getDefaultMileageaType();
    // A trip without a vehicle gets the default one, or an empty record when there is no such
    // vehicle. Its readings are then rebuilt from the vehicle's odometer: at 500 with a distance
    // of 10 in the person's unit they become 500 and 510.
    if (!vehicleData_ || vehicleData_->v_id_.empty()) {
        vehicleData_ = VehicleDataTable().get(AppSettingManager::getDefaultVehicle());
        if (!vehicleData_) vehicleData_ = std::make_shared<VehicleData>();
        // Makes sure of a value here, since startOdometer_ is taken from it and dereferenced just
        // below.
        if (!vehicleData_->odometer_) vehicleData_->odometer_ = Decimal();
        if (!meters_) meters_ = Decimal();
        startOdometer_ = vehicleData_->odometer_;
        endOdometer_ = *startOdometer_ +
                       Decimal::fromDouble(ZVMetricConvertor::getMetersConverted(meters_->doubleValue()))
                           .value_or(Decimal());
    }
    if (!startDate_) startDate_ = NSDate::date();
    if (!endDate_) endDate_ = NSDate::date();

    // The route is loaded after the editor has opened, before a row can be tapped.
    std::weak_ptr<TripDetailsView> weak = std::static_pointer_cast<TripDetailsView>(shared_from_this());
    // The weak pointer and the checks cover an editor that is gone by the time this runs. An empty
    // id means there is no stored trip to look up, so no route is asked for.
    dispatch_async_main([weak] {
        auto self = weak.lock();
        if (!self || !self->tripDataEx_ || !self->tripDataEx_->tData_) return;
        const auto& id = self->tripDataEx_->tData_->t_id_;
        if (!id.empty()) self->tripDataEx_->tRouteData_ = self->tripDBInterface_->getTripRouteData(id);
    });
    reload();
}

void TripDetailsView::keyboardOnScreen(const NSNotification& notification) {
    auto it = notification.userInfo.find(UIKeyboardFrameEndUserInfoKey);
    if (it == notification.userInfo.end()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so an
    // unexpected entry is ignored.
    const auto* frame = std::any_cast<CGRect>(&it->second);
    if (!frame || !tableView()) return;
    UIEdgeInsets inset = tableView()->contentInset();
    // Room for the keyboard's height lets the last rows scroll above it. doneToolbarTapped and the
    // notes callbacks take it away again.
    inset.bottom = frame->size.height;
    tableView()->setContentInset(inset);
}

void TripDetailsView::doneToolbarTapped() {
    // Ending the edit lets textFieldDidEndEditing take over the typed reading. The inset is reset
    // afterwards, when the keyboard is no longer needed.
    if (selectedTextField_) selectedTextField_->resignFirstResponder();
    resetTableInset();
}

std::shared_ptr<UIToolbar> TripDetailsView::createTextFieldToolbar(const std::shared_ptr<UITextField>&) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, bounds().size.width, 44));
    std::weak_ptr<TripDetailsView> weak = std::static_pointer_cast<TripDetailsView>(shared_from_this());
    // The flexible space takes up the free width and so pushes Done to the right end.
    toolbar->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr),
                       std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [weak] {
                           if (auto self = weak.lock()) self->doneToolbarTapped();
                       })});
    return toolbar;
}

void TripDetailsView::cancelButtonTapped() {
    // Ends a running edit first, so the keyboard doesn't outlast the editor.
    doneToolbarTapped();
    // The photos picked for expenses that will now never be stored.
    ReceiptPhotos::dropUnsaved(tripExepenseList_, consolidatedExpenseList_.get(), photosAtOpen_);
    closeViewWithCompletion([] {});
}

// Copies the draft into the record and reports it. Because the record is shared, the delegate
// receives the very object that was loaded, now with the new values.
void TripDetailsView::saveButtonTapped() {
    // A focused odometer field finishes its edit first, so its rules apply.
    doneToolbarTapped();
    auto& trip = *tripDataEx_->tData_;
    trip.tripName_ = tripName_;
    trip.totalExpense_ = tripExpenses_;
    trip.startDate_ = startDate_;
    trip.endDate_ = endDate_;
    trip.startOdometer_ = startOdometer_;
    trip.endOdometer_ = endOdometer_;
    trip.meters_ = meters_;
    trip.statusType_ = status_;
    trip.mileageRate_ = mileageRate_;
    // A missing place is stored as an empty id.
    trip.origin_id_ = originPlaceData_ ? originPlaceData_->p_id_ : "";
    trip.dest_id_ = destinPlaceData_ ? destinPlaceData_->p_id_ : "";
    trip.notes_ = notes_;
    trip.trip_type_ = tripType_;
    tripDataEx_->expenseDataList_ = tripExepenseList_;
    tripDataEx_->consolidatedExpenseList_ = consolidatedExpenseList_;
    tripDataEx_->vehicleData_ = vehicleData_;
    tripDataEx_->originPlaceData_ = originPlaceData_;
    tripDataEx_->destinationPlaceData_ = destinPlaceData_;
    tripDataEx_->merchantDataList_ = merchantList_;
    tripDataEx_->consolidatedMerchantList_ = consolidatedMerchantList_;
    // Looks up the mileage category, not tripType_, and comes before the store has answered, so a
    // refused new trip has been logged too.
    if (auto event = savedTripEvents().find(mileageRate_); event != savedTripEvents().end())
        FIRAnalytics::logEventWithName(event->second);

    if (!isEdit_) {
        // Stored before the editor goes: should the store refuse the trip,
        // the person still has everything they entered.
        AppCentral::instance().setIsMainViewReloaded(false);
        // The receiver answers at once. On a refusal the method returns before closing, so the
        // draft stays on screen and Save can be tapped again.
        auto receiver = delegate_.lock();
        if (receiver && !receiver->didTripAdded(tripDataEx_)) {
            showTripNotSaved();
            return;
        }
        closeViewWithCompletion([] {});
        return;
    }
    // The completion captures the delegate and the trip rather than the editor, because it runs
    // when the editor has been taken off the screen. The weak delegate may be gone by then, and
    // the update is skipped in that case.
    std::weak_ptr<TripDetailsViewDelegate> delegate = delegate_;
    auto trip_ = tripDataEx_;
    closeViewWithCompletion([delegate, trip_] {
        AppCentral::instance().setIsMainViewReloaded(false);
        if (auto receiver = delegate.lock()) receiver->didTripUpdated(trip_);
    });
}

void TripDetailsView::showTripNotSaved() {
    auto alert = UIAlertController::alertControllerWithTitle("Warning", "The trip could not be saved. Please try again.",
                                                             UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert);
}

// Only starts the closing. The completion is kept in closeCompletion_ and must be set before the
// animator runs, since didMoveToSuperview looks for it when the view is removed.
void TripDetailsView::closeViewWithCompletion(std::function<void()> completion) {
    closeCompletion_ = std::move(completion);
    PopupAnimator::closeStandard(shared_from_this(), nullptr, bgView_);
}

CGFloat TripDetailsView::getNotesHeight(const std::string& text) const {
    // The notes wrap inside the row, clear of its side insets.
    return ZVStringUtils::findHeightForText(text, tableView()->frame().size.width - 45, UIFont::fontWithName("Verdana", 15));
}

// Also called when the editor is added to a view; superview() is then set and nothing happens.
// Without a pending completion a removal does nothing either.
void TripDetailsView::didMoveToSuperview() {
    // The completion runs once the editor has gone.
    if (superview() || !closeCompletion_) return;
    // Taken out of the member and cleared before the call, so it can't run twice even if it causes
    // another move. The explicit nullptr is needed because a moved-from std::function has no
    // guaranteed state.
    auto completion = std::move(closeCompletion_);
    closeCompletion_ = nullptr;
    completion();
}

// The sixth section holds the odometer readings and belongs to manual trips.
long TripDetailsView::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return tripType_ == "ManualTrip" ? 6 : 5;
}

// The purpose row exists only while there is a purpose. The default covers the dates and the
// odometers, with two rows for start and end.
long TripDetailsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    switch (section) {
        case 0: return tripName_.empty() ? 1 : 2;
        case 1:
        case 2: return 3;
        case 3: return 1;
        default: return 2;
    }
}

// Fills the row from the draft. Sections are: 0 category and purpose, 1 route, distance and
// deduction, 2 expenses, merchants and notes, 3 vehicle, 4 dates, 5 odometers.
// didSelectRowAtIndexPath, numberOfRowsInSection and didDateSelected rely on the same numbers.
// Some empty draft values get their default here, so drawing a row can change what is saved.
std::shared_ptr<UITableViewCell> TripDetailsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                        const NSIndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TripDetailTableViewCell>(
        table->dequeueReusableCellWithIdentifier(TripDetailTableViewCell::kReuseIdentifier, indexPath));
    resetCell(*cell);
    cell->textLabel_->setTextColor(AppConstants::app_tablecell_text_color());
    cell->textLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    auto& title = *cell->textLabel_;
    auto& value = *cell->detailTextLabel_;
    auto& small = *cell->miniDetailTextLabel_;
    auto icon = [&](const std::string& name) { cell->iconImageView_->setImage(UIImage::imageNamed(name)); };
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    const long s = indexPath.section, r = indexPath.row;

    if (s == 0) {
        // Reached when the trip and the stored default both gave no category.
        if (r == 0 && mileageRate_.empty()) mileageRate_ = "Business";
        const TypeLook look = lookOf(mileageRate_);
        icon(look.icon);
        value.setTextColor(look.color);
        title.setText(r == 0 ? "Mileage category" : "Purpose");
        value.setText(r == 0 ? mileageRate_ : tripName_);
        // The purpose row shows no arrow, though a tap on it opens the same popup as the category.
        cell->rightArrowImageView_->setHidden(r != 0);
    } else if (s == 1 && r == 0) {
        title.setHidden(true);
        cell->addressContainerView_->setHidden(false);
        // A place that is missing or has an empty address shows the word "Address" in the
        // placeholder colour.
        auto line = [](UILabel& label, const std::shared_ptr<PlaceData>& place) {
            const bool known = place && !place->address_.empty();
            label.setText(known ? place->address_ : "Address");
            label.setTextColor(known ? AppConstants::app_tablecell_text_color() : AppConstants::app_placeholder_color());
            label.setFont(UIFont::fontWithName("Avenir-Medium", 15));
            label.setNumberOfLines(2);
        };
        line(*cell->originAddressLabel_, originPlaceData_);
        line(*cell->destinationAddressLabel_, destinPlaceData_);
        for (const auto& time : {cell->originTimeLabel_, cell->destinationTimeLabel_}) {
            time->setTextColor(HistoryConstants::historyLightGrayColor());
            time->setFont(UIFont::fontWithName("Avenir-Book", 15));
            time->setTextAlignment(NSTextAlignment::Right);
        }
        cell->originTimeLabel_->setText(startDate_ ? ZVDateTimeUtils::timeStringFromDate(*startDate_) : "");
        cell->destinationTimeLabel_->setText(endDate_ ? ZVDateTimeUtils::timeStringFromDate(*endDate_) : "");
    } else if (s == 1) {
        icon("t_odometer.png");
        cell->rightArrowImageView_->setHidden(true);
        const double distance = ZVMetricConvertor::getMetersConverted(meters_.value_or(Decimal()).doubleValue());
        // A negative distance is shown as "0.00" in the placeholder colour: -3.2 becomes max(-3.2,
        // 0) = 0. The colour applies to the deduction row as well.
        if (distance < 0) value.setTextColor(AppConstants::app_placeholder_color());
        if (r == 1) {
            title.setText("Distance");
            value.setText(stringWithFormat("%0.2f", std::max(distance, 0.0)));
            // Shown only in this row; the cell's layout then shortens the value to make room for
            // it.
            cell->unitLabel_->setHidden(false);
            cell->unitLabel_->setText(ZVMetricConvertor::unitText());
            cell->unitLabel_->setTextColor(HistoryConstants::historyDarkGrayColor());
            cell->unitLabel_->setFont(UIFont::fontWithName("Avenir-Roman", 13));
        } else {
            title.setText("Deduction");
            // The deduction is worked out from miles, whatever unit the distance row shows, and
            // for the trip's start date.
            const double miles = ZVMetricConvertor::getMiles(meters_.value_or(Decimal()).doubleValue());
            value.setText(stringWithFormat("%@ %0.2f", symbol,
                                           MileageRateProcess::calculateDeductionFrom(miles, mileageRate_, startDate_)));
        }
    } else if (s == 2 && r == 0) {
        icon("t_expense.png");
        title.setText("Expenses");
        if (!tripExpenses_) {
            value.setTextColor(AppConstants::app_placeholder_color());
            tripExpenses_ = Decimal();
        } else {
            value.setText(stringWithFormat("%@ %0.2f", symbol, tripExpenses_->doubleValue()));
        }
    } else if (s == 2) {
        icon(r == 1 ? "t_merchants.png" : "t_notes.png");
        title.setText(r == 1 ? "Merchants" : "Notes");
        small.setNumberOfLines(2);
        small.setFont(UIFont::fontWithName("Avenir-Medium", 15));
        if (r == 1) {
            std::string names;
            for (const auto& merchant : merchantList_) {
                // Null entries are skipped before the separator is added, so the names "Cafe",
                // null and "Garage" give "Cafe, Garage".
                if (!merchant) continue;
                names += (names.empty() ? "" : ", ") + merchant->name_;
            }
            small.setText(names);
            small.setTextColor(AppConstants::app_tablecell_highlighted_text_color());
        } else {
            small.setText(notes_);
            small.setTextColor(AppConstants::app_tablecell_note_text_color());
        }
    } else if (s == 3) {
        title.setText("Vehicle");
        if (!vehicleData_) {
            icon("t_vehicle.png");
        } else {
            // An unset index counts as 0, and an index without an image falls back to the general
            // vehicle icon.
            const auto front = VehicleIconContainer::sharedInstance().getFrontImageFrom(
                static_cast<int>(vehicleData_->vehicle_icon_index_.value_or(0)));
            icon(front.value_or("t_vehicle.png"));
            value.setText(vehicleData_->name_);
            value.setTextColor(AppConstants::app_theme_color());
        }
    } else if (s == 4) {
        icon(r == 0 ? "t_start_date.png" : "t_end_date.png");
        title.setText(r == 0 ? "Start date" : "End date");
        // Taken by reference, so a missing date is stored in the draft and the saved trip gets the
        // date that was shown.
        auto& date = r == 0 ? startDate_ : endDate_;
        if (!date) date = NSDate::date();
        value.setText(ZVDateTimeUtils::stringFromDate(*date));
    } else {
        icon("t_odometer.png");
        title.setText(r == 0 ? "Start odometer" : "End odometer");
        auto& field = *cell->odoTextField_;
        field.setHidden(false);
        field.setEnabled(true);
        field.setPlaceholder("0.0");
        // The tag is how the delegate's callbacks later tell start from end.
        field.setTag(r == 0 ? kStartOdometerTag : kEndOdometerTag);
        field.setFont(UIFont::fontWithName("Avenir-Medium", 17));
        field.setTextAlignment(NSTextAlignment::Right);
        field.setKeyboardType(UIKeyboardTypeDecimalPad);
        field.setClearButtonMode(UITextFieldViewModeWhileEditing);
        // Cast in two steps, since the view type shared_from_this returns isn't related to the
        // delegate interface; the way there leads through this class.
        field.setDelegate(std::static_pointer_cast<UITextFieldDelegate>(
            std::static_pointer_cast<TripDetailsView>(shared_from_this())));
        field.setInputAccessoryView(createTextFieldToolbar(cell->odoTextField_));
        const OptDecimal& reading = r == 0 ? startOdometer_ : endOdometer_;
        // One decimal, so zero reads "0.0", the text that textFieldShouldBeginEditing clears. A
        // missing reading leaves the field empty and its placeholder visible.
        field.setText(reading ? stringWithFormat("%0.1f", reading->doubleValue()) : "");
    }
    return cell;
}

// The window lets a popup cover the whole screen; an editor not in a window uses its own
// background view.
std::shared_ptr<UIView> TripDetailsView::popupHost() const {
    auto window = this->window();
    return window ? std::static_pointer_cast<UIView>(window) : bgView_;
}

CGRect TripDetailsView::anchorFor(const NSIndexPath& indexPath, CGFloat x) const {
    const CGRect row = tableView()->rectForRowAtIndexPath(indexPath);
    const CGRect inEditor = tableView()->convertRect(row, std::static_pointer_cast<const UIView>(shared_from_this()));
    // An empty rectangle that marks the point a popup belongs to, 25 below the row's top. That is
    // the middle of a 50 high row and lies above the middle of a taller one. It is in the editor's
    // coordinates.
    return CGRectMake(x, inEditor.origin.y + kEstimatedRow / 2, 0, 0);
}

// Opens the popup for the tapped row. The answers come back through the callbacks in
// TripDetailsDelegate, so the draft isn't edited here. Some popups fill the host, others are added
// to the editor itself and use its bounds.
void TripDetailsView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    AppCentral::instance().setIsMainViewReloaded(false);
    auto self = std::static_pointer_cast<TripDetailsView>(shared_from_this());
    const CGFloat width = table->bounds().size.width;
    const long s = indexPath.section;
    // Ends an odometer edit before a popup opens, so that the typed reading reaches the draft.
    auto resign = [&] {
        if (selectedTextField_) selectedTextField_->resignFirstResponder();
    };
    auto host = popupHost();
    const CGRect hostBounds = host->bounds();
    if (s == 0) {
        resign();
        // Kept in a member until didSelectMileageRate releases it. Both rows of the section come
        // here, as the popup sets category and purpose together.
        mileageRateView_ = MileageRateView::create(hostBounds, anchorFor(indexPath, width - 145),
                                                   startDate_.value_or(NSDate::date()), mileageRate_, tripName_);
        mileageRateView_->setDelegate_(std::static_pointer_cast<MileageRateViewDelegae>(self));
        mileageRateView_->setParentVc(parentVc_);
        host->addSubview(mileageRateView_);
    } else if (s == 1 && indexPath.row == 0) {
        // The route comes from the load that setTripDatas queued; a trip without an id has none
        // loaded.
        auto places = OriginDestinationView::create(hostBounds, originPlaceData_, destinPlaceData_,
                                                    tripDataEx_->tRouteData_);
        places->setOriginDestDelegate_(std::static_pointer_cast<OriginDestinationViewDelegate>(self));
        host->addSubview(places);
    } else if (s == 2 && indexPath.row == 0) {
        resign();
        // Created in the member, so the popup and a later save or cancel work with the same
        // pending list.
        if (!consolidatedExpenseList_) consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        auto expenses = ShowTripExpenseView::create(bounds(), anchorFor(indexPath, width - 30));
        expenses->setDelegate(std::static_pointer_cast<ShowTripExpenseViewDelegate>(self));
        // The popup gets a copy, so the draft's list changes when didShowTripExpenseArray reports
        // the result.
        expenses->setExpenseDataList(std::make_shared<ExpenseList>(tripExepenseList_));
        expenses->setConsolidatedExpenseList(consolidatedExpenseList_);
        addSubview(expenses);
    } else if (s == 2 && indexPath.row == 1) {
        auto merchants = SelectTripMerchantView::create(bounds(), anchorFor(indexPath, width - 30));
        merchants->setDelegate(std::static_pointer_cast<SelectTripMerchantViewDelegate>(self));
        merchants->setParentViewCtrl(parentVc_);
        merchants->setMerchantLIst(std::make_shared<MerchantList>(merchantList_));
        // A list created here isn't put in the draft; it gets there if the popup reports it
        // through didConsolidatedMerchantListUpdated.
        merchants->setConsolidatedMerchantList(
            consolidatedMerchantList_ ? consolidatedMerchantList_ : std::make_shared<ConsolidatedMerchantList>());
        addSubview(merchants);
    } else if (s == 2) {
        auto notes = TripNotesView::create(hostBounds, anchorFor(indexPath, width - 30));
        notes->setDelegate_(std::static_pointer_cast<TripNotesViewDelegate>(self));
        notes->setNotes(notes_);
        host->addSubview(notes);
    } else if (s == 3) {
        auto vehicles = SelectVehicleView::create(bounds(), anchorFor(indexPath, width - 30), vehicleData_);
        vehicles->setDelegate(std::static_pointer_cast<SelectVehicleViewDelegate>(self));
        addSubview(vehicles);
    } else if (s == 4) {
        resign();
        // didDateSelected reads this to know which of the two dates the answer is for, so it is
        // set before the popup can reply.
        selectedIndex_ = indexPath;
        dateSelectionView_ = ZVDateSelectionView::create(hostBounds, anchorFor(indexPath, width - 30));
        dateSelectionView_->setDelegate_(std::static_pointer_cast<ZVDateSelectionViewDelegate>(self));
        host->addSubview(dateSelectionView_);
        dateSelectionView_->setDate((indexPath.row == 0 ? startDate_ : endDate_).value_or(NSDate::date()));
    } else if (s == 5 && tripType_ == "ManualTrip") {
        auto cell = std::dynamic_pointer_cast<TripDetailTableViewCell>(table->cellForRowAtIndexPath(indexPath));
        // The table has no cell for a row that is out of sight, and there is then no field to
        // focus.
        if (!cell) return;
        cell->odoTextField_->setEnabled(true);
        cell->odoTextField_->becomeFirstResponder();
    }
}

// Writes the new date into the visible cells directly, without rebuilding the table. A row out of
// sight has no cell and is skipped; it takes the date from the draft when it is next filled.
void TripDetailsView::showSelectedDates() {
    if (selectedIndex_) {
        auto cell = std::dynamic_pointer_cast<TripDetailTableViewCell>(tableView()->cellForRowAtIndexPath(*selectedIndex_));
        const OptDate& date = selectedIndex_->row == 0 ? startDate_ : endDate_;
        if (cell && date) cell->detailTextLabel_->setText(ZVDateTimeUtils::stringFromDate(*date));
    }
    // Row 0 of section 1 is the address row, which shows the time of day for both ends of the
    // trip, so a change of either date has to reach it as well.
    auto address = std::dynamic_pointer_cast<TripDetailTableViewCell>(
        tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    if (!address) return;
    if (startDate_) address->originTimeLabel_->setText(ZVDateTimeUtils::timeStringFromDate(*startDate_));
    if (endDate_) address->destinationTimeLabel_->setText(ZVDateTimeUtils::timeStringFromDate(*endDate_));
}
