/*
 * Builds and runs the popup that collects the dates and rates of a new rate card. Tapped date rows
 * and edited rate fields write into the members startDate_m, endDate_m and rates_, and the table
 * cells are drawn from those same members. Rows are tied to rates by position: the row number
 * indexes kRateRows, and the name found there is the key into rates_. Saving first ends editing so
 * that the last typed rate is in the map, then hands everything to RateCardYears::addCard, whose
 * outcome decides between a message and closing.
 */
#include "catalog/screens/MileageTypeDetailsView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/RateCardYears.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// The order is the row order of section 1, and the names double as keys of rates_. A name added
// here needs an entry in the constructor's map, and the row counts of 4 in numberOfRowsInSection
// and textFieldDidEndEditing have to follow.
const char* const kRateRows[] = {"Business", "Charity", "Medical", "Personal"};
}

MileageTypeDetailsView::MileageTypeDetailsView(CGRect frame) : UIView(frame) {
    // Each name in kRateRows must have an entry, because the cells read the map with at(), which
    // throws on a missing key.
    rates_ = {{"Business", *Decimal::fromString("0.54")},
              {"Charity", *Decimal::fromString("0.14")},
              {"Medical", *Decimal::fromString("0.19")},
              {"Personal", Decimal::zero()}};
}

// Construction takes two steps because createPopupView calls shared_from_this(), which works only
// once a shared_ptr owns the view; it could not run in the constructor. The view starts clear with
// its card below the area, and the animation then darkens the one and raises the other.
std::shared_ptr<MileageTypeDetailsView> MileageTypeDetailsView::create(CGRect frame) {
    const auto place = AppConstants::popupPlacement(frame);
    auto view = std::make_shared<MileageTypeDetailsView>(place.frame);
    view->setBackgroundColor(UIColor::clearColor());
    // The card rises onto the opener's area of the window; the dimming covers all of it.
    const CGRect area = place.area;
    view->createPopupView(area);
    // For an area 400 wide and 800 high at the origin, the card starts at y 800 with a size of 360
    // by 400 and ends at y 64, with 20 free on either side. The size matches the one in
    // createPopupView, so the card only moves.
    const CGRect target =
        CGRectMake(area.origin.x + 20, area.origin.y + 64, area.size.width - 40, area.size.height * 0.5);
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear,
        [view, target] {
            view->setBackgroundColor(PopupAnimator::darkBackdropColor());
            view->popupView_m->setAlpha(1);
            view->popupView_m->setFrame(target);
        },
        nullptr);
    return view;
}

// Puts the card together from back to front: the title bar first, then the two buttons over its
// ends, then the table beneath. The order matters, since a later subview lies in front and gets
// the touches.
void MileageTypeDetailsView::createPopupView(CGRect area) {
    const CGFloat W = area.size.width, H = area.size.height;
    popupView_m = std::make_shared<UIView>(CGRectMake(area.origin.x + 20, CGRectGetMaxY(area), W - 40, H * 0.5));
    CatalogLook::styleCard(*popupView_m);
    addSubview(popupView_m);
    const CGFloat cardWidth = popupView_m->bounds().size.width, cardHeight = popupView_m->bounds().size.height;
    auto bar = CatalogLook::titleBar(CGRectMake(0, 0, cardWidth, 50), CGRectMake(0, 0, cardWidth, 50), "New Rate Card",
                                     CatalogLook::avenirMedium(18));
    bar->setBackgroundColor(AppConstants::app_theme_color());
    for (const auto& text : bar->subviews())
        if (auto title = std::dynamic_pointer_cast<UILabel>(text)) title->setTextColor(UIColor::whiteColor());
    popupView_m->addSubview(bar);
    // The buttons belong to the card and the card to this view, so a strong pointer in their
    // handlers would form a cycle that keeps the popup alive for good.
    std::weak_ptr<MileageTypeDetailsView> weak = std::static_pointer_cast<MileageTypeDetailsView>(shared_from_this());
    // The member function pointer lets both buttons share one handler, which does nothing once the
    // view is gone. The lambda captures locals by reference and must not outlive this call.
    auto button = [&](CGRect frame, const std::string& title, void (MileageTypeDetailsView::*action)()) {
        auto made = std::make_shared<UIButton>(frame);
        made->setTitle(title, UIControlStateNormal);
        made->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        made->titleLabel()->setFont(UIFont::fontWithName("Verdana", 15));
        made->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        made->layer()->setCornerRadius(5);
        made->addTarget(UIControlEventTouchUpInside, [weak, action](const auto&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        // Of the two buttons, only Cancel gets true here, so leaving by the escape key never
        // stores a card.
        made->setAnswersEscape(title == "Cancel");
        popupView_m->addSubview(made);
    };
    button(CGRectMake(5, 0, 60, 50), "Cancel", &MileageTypeDetailsView::cancelButtonTapped);
    button(CGRectMake(static_cast<int>(cardWidth - 60 - 5), 0, 60, 50), "Save", &MileageTypeDetailsView::saveButtonTapped);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, 70, W, cardHeight - 90),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setRowHeight(50);
    auto self = std::static_pointer_cast<MileageTypeDetailsView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    popupView_m->addSubview(tableView_);
}

long MileageTypeDetailsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == 0 ? 2 : 4;
}

// Makes a new cell on each call instead of reusing one, so no field or label from another row can
// linger and each rate field's tag stays tied to its row.
std::shared_ptr<UITableViewCell> MileageTypeDetailsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                               const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "kCell");
    // With a table 400 wide, width is 360: the title spans 15 to 180, a date value 180 to 345 and
    // a rate field 180 to 325.
    const CGFloat width = table->bounds().size.width - 40;
    const bool dateRow = indexPath.section == 0;
    const std::string title = dateRow ? (indexPath.row == 0 ? "Start Date" : "End Date") : kRateRows[indexPath.row];
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(15, 0, (width - 30) * 0.5, 50), title,
                                                       CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
    if (dateRow) {
        const OptDate& date = indexPath.row == 0 ? startDate_m : endDate_m;
        const CGFloat d = width * 0.5 - 15;
        auto value = CatalogLook::label(CGRectMake(width - d - 15, 0, d, 50),
                                        ZVDateTimeUtils::stringFromDate(date.value_or(NSDate::date())),
                                        CatalogLook::avenirMedium(17), AppConstants::app_tablecell_detail_text_color(),
                                        NSTextAlignment::Right);
        value->setTag(200);
        cell->contentView()->addSubview(value);
        return cell;
    }
    auto field = std::make_shared<UITextField>(CGRectMake(width * 0.5, 0, width * 0.5 - 35, 50));
    // The tag carries the row: row 3 gets 103, from which textFieldDidEndEditing works back to
    // "Personal" and by which rateField finds the field.
    field->setTag(kRateFieldTag + indexPath.row);
    field->setTextColor(AppConstants::app_tablecell_detail_text_color());
    field->setTextAlignment(NSTextAlignment::Right);
    field->setReturnKeyType(UIReturnKeyNext);
    field->setKeyboardType(UIKeyboardTypeDecimalPad);
    field->setFont(CatalogLook::avenirMedium(17));
    field->setText(rateText_.text(rates_.at(kRateRows[indexPath.row])));
    // The field owns its accessory bar and the bar owns this handler, so the handler holds the
    // field weakly to avoid a cycle. The decimal pad has no return key, which makes "Done" the way
    // to end editing from the keyboard.
    std::weak_ptr<UITextField> weakField = field;
    field->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weakField] {
        if (auto editing = weakField.lock()) editing->resignFirstResponder();
    }));
    field->setDelegate(std::static_pointer_cast<MileageTypeDetailsView>(shared_from_this()));
    cell->contentView()->addSubview(field);
    return cell;
}

// Asks the table for the cell it currently holds, not the data source for a new one. The result is
// null when the table has no cell for the row, so callers must check it.
std::shared_ptr<UITextField> MileageTypeDetailsView::rateField(long row) const {
    auto cell = tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1));
    return cell ? std::dynamic_pointer_cast<UITextField>(cell->contentView()->viewWithTag(kRateFieldTag + row)) : nullptr;
}

void MileageTypeDetailsView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                     const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 0) return;
    // Remembered because the picker's answer carries a date only; didSelectedDate takes from here
    // which of the two dates it belongs to.
    selectedIndexPath_ = indexPath;
    OptDate& date = indexPath.row == 0 ? startDate_m : endDate_m;
    // An unset date becomes the current date at the tap, before the picker answers, so the picker
    // has a date to open at and the row counts as set from here on.
    if (!date) date = NSDate::date();
    auto picker = ZVDatePickerView2::create(popupView_m->bounds(), *date);
    picker->setDelegate(std::static_pointer_cast<MileageTypeDetailsView>(shared_from_this()));
    popupView_m->addSubview(picker);
}

// Ignores an answer that comes before any date row was tapped. The table is reloaded because the
// cells copy the date into a label when they are made.
void MileageTypeDetailsView::didSelectedDate(NSDate date) {
    if (!selectedIndexPath_) return;
    (selectedIndexPath_->row == 0 ? startDate_m : endDate_m) = date;
    tableView_->reloadData();
}

void MileageTypeDetailsView::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    textField->setText(rateText_.textAtBeginEditing(textField->text()));
}

bool MileageTypeDetailsView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField,
                                                           NSRange range, const std::string& string) {
    return rateText_.acceptsChange(textField->text(), range, string);
}

// Moves the typed rate into the map that saveButtonTapped hands over. Tag 102 gives row 2,
// "Medical"; a tag outside 100 to 103 is ignored.
void MileageTypeDetailsView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    const long row = textField->tag() - kRateFieldTag;
    // A rate without a digit keeps the row's rate.
    if (row >= 0 && row < 4)
        if (auto rate = CurrencyAmountText::amountFromText(textField->text())) rates_[kRateRows[row]] = *rate;
}

void MileageTypeDetailsView::saveButtonTapped() {
    // The card is still on screen while it closes, so a second tap must not add another one.
    if (closing_) return;
    // Ending the edit makes the active field call textFieldDidEndEditing, which stores its rate.
    // Without this step before addCard, a rate still being typed would be left out.
    endEditing(true);
    // The two date outcomes return with the popup open and the entries kept, so the user can
    // correct them; the other outcomes close it.
    switch (RateCardYears::addCard(startDate_m, endDate_m, rates_)) {
        case RateCardYears::AddOutcome::MissingDate:
            CatalogLook::showMessage("", "Choose a start date and an end date.");
            return;
        case RateCardYears::AddOutcome::EndBeforeStart:
            CatalogLook::showMessage("", "The end date lies before the start date.");
            return;
        default:
            closeView();
    }
}

void MileageTypeDetailsView::cancelButtonTapped() { closeView(); }

// Save and Cancel both end here, and the flag lets the closing animation start only once. It is
// never reset, so a closed popup cannot be used again.
void MileageTypeDetailsView::closeView() {
    if (closing_) return;
    closing_ = true;
    PopupAnimator::closeStandard(shared_from_this(), shared_from_this(), popupView_m);
}
