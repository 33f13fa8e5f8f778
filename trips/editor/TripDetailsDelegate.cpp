/*
 * Takes the answers of the editor's popups and the edits of its odometer fields into the working
 * copy of a trip, and refreshes the table. The popup callbacks mostly replace a field and reload,
 * while a route or vehicle choice also resets odometer readings. A field edit passes through three
 * steps: the placeholder is cleared at the start, each change is checked as it is typed, and the
 * finished text is parsed at the end. That last step brings start, end and distance back into
 * agreement.
 */
#include "trips/editor/TripDetailsDelegate.h"

#include <algorithm>

#include "catalog/services/VehicleCatalogue.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UTF16Text.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppSettingManager.h"
#include "store/PlaceData.h"
#include "store/ZVMetricConvertor.h"

namespace {
// Goes by the tag, which the editor sets when it fills an odometer row and puts back to 0 when it
// reuses the cell. A null field is no odometer field.
bool isOdometerField(const std::shared_ptr<UITextField>& field) {
    return field && (field->tag() == TripDetailsDelegate::kStartOdometerTag ||
                     field->tag() == TripDetailsDelegate::kEndOdometerTag);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone gives "". Past this check a non-blank character exists, so the second
    // search can't fail: " 12.5 " gives first = 1, last = 4 and the four characters "12.5".
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// May come back empty; the caller then counts the distance as zero.
OptDecimal inUserUnit(double meters) { return Decimal::fromDouble(ZVMetricConvertor::getMetersConverted(meters)); }
}  // namespace

void TripDetailsDelegate::reload() {
    if (tableView_) tableView_->reloadData();
}

void TripDetailsDelegate::resetTableInset() {
    if (tableView_) tableView_->setContentInset(UIEdgeInsets{});
}

void TripDetailsDelegate::didSelectMileageRate(const std::string& mileageType, const std::string& purpose) {
    // The choice also becomes the default for later trips, at once and whether or not this trip is
    // saved.
    AppSettingManager::setDefaultMileageType(mileageType);
    mileageRate_ = mileageType;
    tripName_ = purpose;
    // Lets go of the popup the editor kept while waiting for this answer.
    mileageRateView_.reset();
    reload();
}

void TripDetailsDelegate::didSetOrigin(const std::shared_ptr<PlaceData>& origin,
                                       const std::shared_ptr<PlaceData>& destination, Decimal meters) {
    originPlaceData_ = origin;
    destinPlaceData_ = destination;
    // Unless both places are real, the distance and the readings stay as they were. With a start
    // of 100, a route of 10 units gives an end of 110, and a second choice of 20 gives 120, not
    // 130.
    if (origin && destination && !origin->isNull() && !destination->isNull()) {
        meters_ = meters;
        // The end reading follows from the start and this distance, so a
        // second route choice replaces the first instead of adding to it.
        const Decimal start = startOdometer_.value_or(Decimal());
        endOdometer_ = start + inUserUnit(meters.doubleValue()).value_or(Decimal());
    }
    reload();
}

void TripDetailsDelegate::didFillOrigin(const std::shared_ptr<PlaceData>& origin,
                                        const std::shared_ptr<PlaceData>& destination) {
    originPlaceData_ = origin;
    destinPlaceData_ = destination;
    reload();
}

void TripDetailsDelegate::didShowTripExpenseArray(const ExpenseList& expenses, const Decimal& totalExpense) {
    tripExepenseList_ = expenses;
    tripExpenses_ = totalExpense;
    reload();
}

void TripDetailsDelegate::didConsolidatedExpenseListUpdated(const std::shared_ptr<ConsolidatedExpenseList>& pending) {
    // No reload here, since no row shows the pending list.
    consolidatedExpenseList_ = pending;
}

void TripDetailsDelegate::didMerchantListSelected(const MerchantList& merchants) {
    merchantList_ = merchants;
    reload();
}

void TripDetailsDelegate::didConsolidatedMerchantListUpdated(
    const std::shared_ptr<ConsolidatedMerchantList>& pending) {
    consolidatedMerchantList_ = pending;
}

void TripDetailsDelegate::didSelectVehicle(const std::shared_ptr<VehicleData>& vehicle) {
    // No vehicle chosen: the trip keeps its vehicle and readings.
    if (!vehicle) return;
    // As with the mileage type, the choice is kept as the default straight away.
    AppSettingManager::setDefaultVehicle(vehicle->v_id_);
    vehicleData_ = vehicle;
    // Both readings start from the vehicle's own odometer, replacing what was entered for the
    // earlier vehicle.
    startOdometer_ = vehicle->odometer_;
    endOdometer_ = vehicle->odometer_;
    reload();
}

void TripDetailsDelegate::didTripNotesEntered(const std::string& notes) {
    notes_ = notes;
    resetTableInset();
    reload();
}

void TripDetailsDelegate::didTripNotesCancelled() { resetTableInset(); }

void TripDetailsDelegate::didDateSelected(NSDate date) {
    dateSelectionView_.reset();
    // Section 4 holds the two dates in the editor's table: row 0 is the start, row 1 the end. The
    // number must change together with the section order there.
    if (selectedIndex_ && selectedIndex_->section == 4) {
        if (selectedIndex_->row == 0) startDate_ = date;
        if (selectedIndex_->row == 1) endDate_ = date;
    }
    showSelectedDates();
}

bool TripDetailsDelegate::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
    selectedTextField_ = textField;
    // A fresh reading is typed over the placeholder value.
    if (isOdometerField(textField) && textField->text() == "0.0") textField->setText("");
    return true;
}

// The bar above the keyboard covers the foot of the table: the reading's row
// scrolls clear of it, so what is typed (and refused) is seen.
void TripDetailsDelegate::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    auto bar = textField->inputAccessoryView();
    // Without a bar on screen there is no position to measure against.
    if (!tableView_ || !isOdometerField(textField) || !bar || !bar->window()) return;
    // The bar's top in the table's content.
    const CGFloat barTop = bar->convertRect(bar->bounds(), tableView_).origin.y;
    const CGRect shown = tableView_->bounds();
    UIEdgeInsets inset = tableView_->contentInset();
    // The table's bounds are in content coordinates, like barTop. With content 100 to 600 shown
    // and the bar at 450, the overlap is 150. A larger inset, such as one set for the keyboard, is
    // kept.
    inset.bottom = std::max(inset.bottom, CGRectGetMaxY(shown) - barTop);
    tableView_->setContentInset(inset);
    // Climbs from the field to the cell that holds it. In the same example a row ending at 490
    // moves the offset from 100 to 140, which puts its foot at the bar's top.
    for (auto view = textField->superview(); view; view = view->superview()) {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(view);
        if (!cell) continue;
        const CGFloat rowBottom = CGRectGetMaxY(cell->frame());
        if (rowBottom > barTop)
            tableView_->setContentOffset(CGPointMake(shown.origin.x, shown.origin.y + rowBottom - barTop), false);
        break;
    }
}

bool TripDetailsDelegate::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                        const std::string& replacement) {
    if (isOdometerField(textField)) {
        // The limit is checked against the text as it would become, so replacing a selection can
        // pass in a full field. "12345.6" has 7 units and passes; "123456.7" has 8 and is refused.
        const std::string proposed = UTF16Text::replacing(textField->text(), range, replacement);
        if (UTF16Text::length(proposed) > kMaxOdometerLength) return false;
        if (!VehicleCatalogue::odometerAcceptsChange(textField->text(), range, replacement)) return false;
    }
    return ZVStringUtils::showSpaceInTextField(textField, range, replacement);
}

void TripDetailsDelegate::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    if (!isOdometerField(textField)) return;
    textField->resignFirstResponder();
    std::string text = trimmed(textField->text());
    if (text.empty()) text = "0.0";
    // A text that is no number (a lone point, 1.2.3) leaves the reading as it was.
    const auto reading = Decimal::fromString(text);
    if (textField->tag() == kStartOdometerTag && reading) {
        startOdometer_ = reading;
        // A start at or past the end pulls the end and the vehicle's odometer up with it. From 100
        // and 110, a start of 105 leaves the end alone, while 120 makes both 120.
        if (endOdometer_.value_or(Decimal()).doubleValue() <= reading->doubleValue()) {
            endOdometer_ = reading;
            if (vehicleData_) vehicleData_->odometer_ = reading;
        }
    } else if (textField->tag() == kEndOdometerTag && reading) {
        // The end reading is also the vehicle's newest one. From 100 and 110, an end of 90 pulls
        // the start down to 90, so the difference can't turn negative through this edit.
        endOdometer_ = reading;
        if (vehicleData_) vehicleData_->odometer_ = reading;
        if (startOdometer_.value_or(Decimal()).doubleValue() > reading->doubleValue()) startOdometer_ = reading;
    }
    // Runs after both corrections, so the distance follows from the final pair of readings.
    if (startOdometer_ && endOdometer_)
        meters_ = Decimal::fromDouble(
            ZVMetricConvertor::getMetersConvertedFromMiles((*endOdometer_ - *startOdometer_).doubleValue()));
    reload();
}

void TripDetailsDelegate::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) {
    if (selectedTextField_) selectedTextField_->resignFirstResponder();
}
