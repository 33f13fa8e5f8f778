/*
 * Shows the four rates of a chosen year and lets the fourth one be edited in place. It also
 * supplies the icon lookup, the year sheet and the rate cell, which MileTypeYearsViewCtrl uses
 * too. dateSelected_m selects the card for both reading and storing, and each change to it is
 * followed by a reload. An edit runs from didSelectRowAtIndexPath, which enables the field, to
 * textFieldDidEndEditing, which stores the text; the "Update" bar merely ends the editing.
 */
#include "catalog/screens/MileageRatesViewController.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/CurrencyAmountText.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"

namespace {
// The same tag serves every row, because lookups start from the content view of one cell.
constexpr long kRateFieldTag = 100;

}  // namespace

// Any other type, the empty string included, gets the general icon, so a row without a type still
// has a picture.
std::string rateTypeIcon(const std::string& type) {
    if (type == "Business") return "t_business";
    if (type == "Charity") return "t_charity";
    if (type == "Medical") return "t_medical";
    if (type == "Personal") return "t_personal";
    return "g_others.png";
}

// Offers one button per entry and passes that entry's date to the callback. Cancel has no handler,
// so the callback does not run and the caller's date stays as it is.
void presentYearSheet(UIViewController& presenter, const std::vector<RateKeyUserStringMap>& years, NSDate shown,
                      std::function<void(NSDate)> chosen) {
    auto sheet = UIAlertController::alertControllerWithTitle("Years", "", UIAlertControllerStyleActionSheet);
    // Each button keeps its own copy of the callback and the date, so the sheet does not depend on
    // the vector after this returns.
    for (const auto& entry : years)
        sheet->addAction(UIAlertAction::actionWithTitle(entry.userString_, UIAlertActionStyleDefault,
                                                        [chosen, date = entry.rateKey_](const auto&) { chosen(date); }));
    sheet->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    presenter.presentViewController(sheet, true, nullptr);
    // Looked up only after presenting, since viewIfLoaded does not load the view itself. Without a
    // sheet view the placing and scrolling are skipped, but the sheet still works.
    auto sheetView = std::dynamic_pointer_cast<AlertSheetView>(sheet->viewIfLoaded());
    if (!sheetView) return;
    // On a tablet the sheet goes on the page column, as the page's other popups do.
    if (AppConstants::isSplitView())
        sheetView->setSheetArea(sheetView->convertRect_fromView(AppConstants::appPageFrame(), nullptr));
    // The list opens at the year on show; the latest years come last and may lie below the fold.
    sheetView->scrollToButton(RateCardYears::yearText(shown));
}

MileageRatesTableViewCell::MileageRatesTableViewCell(CGFloat width, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::whiteColor());
    iconImageView_ = std::make_shared<UIImageView>(CGRectMake(15, 14, 22, 22));
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    // Label and field start with an empty frame; layOut at the end gives them their places.
    textLabel_ = CatalogLook::label(CGRectZero, "", CatalogLook::avenirMedium(17),
                                    AppConstants::app_tablecell_text_color(), NSTextAlignment::Left);
    detailTextField_ = std::make_shared<UITextField>(CGRectZero);
    detailTextField_->setTag(kRateFieldTag);
    detailTextField_->setKeyboardType(UIKeyboardTypeDecimalPad);
    detailTextField_->setTextColor(AppConstants::app_theme_color());
    detailTextField_->setTextAlignment(NSTextAlignment::Right);
    detailTextField_->setFont(UIFont::fontWithName("Verdana", 17));
    rightArrowImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("rightArrow"));
    for (const auto& part : {std::shared_ptr<UIView>(iconImageView_), std::shared_ptr<UIView>(textLabel_),
                             std::shared_ptr<UIView>(detailTextField_), std::shared_ptr<UIView>(rightArrowImageView_)})
        contentView()->addSubview(part);
    // Needed at once, not just at the first layout pass: MileTypeYearsViewCtrl copies the field's
    // frame right after constructing the cell.
    layOut(width);
}

// The constructor was given the table's width; this lays the parts out again for the width the
// content view really has.
void MileageRatesTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    layOut(contentView()->bounds().size.width);
}

// At width 320 the text runs from 50 to 160 and the field from 160 to 285. An arrow of 8 by 13
// then sits at x 297 and y 18.5, centred in the 50-point row.
void MileageRatesTableViewCell::layOut(CGFloat width) {
    textLabel_->setFrame(CGRectMake(50, 0, width / 2 - 50, 50));
    detailTextField_->setFrame(CGRectMake(width / 2, 0, width / 2 - 35, 50));
    // If the image did not load, a size of 8 by 13 stands in, which avoids reading a null image.
    const CGSize arrow = rightArrowImageView_->image() ? rightArrowImageView_->image()->size() : CGSizeMake(8, 13);
    rightArrowImageView_->setFrame(CGRectMake(width - 15 - arrow.width, (50 - arrow.height) / 2, arrow.width, arrow.height));
}

void MileageRatesViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    // The list starts below the navigation bar, as the other settings lists do.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    // Must precede the table's data source, because every cell is filled from this date.
    dateSelected_m = RateCardYears::today();
    CatalogLook::addBackButton(*this);
    userKeyMapArr_m = RateCardYears::initiateRateKeyMap();
    const CGFloat V = view()->bounds().size.height;
    const CGFloat N = CatalogLook::navigationBarHeight(*this), T = CatalogLook::tabBarHeight(*this);
    tableView_m = std::make_shared<UITableView>(
        CGRectMake(0, 0, AppConstants::appScreenWidth(), V - N - T - AppConstants::statusBarHeight()),
        UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_m);
    tableView_m->setRowHeight(50);
    tableView_m->setEstimatedRowHeight(50);
    auto self = std::static_pointer_cast<MileageRatesViewController>(shared_from_this());
    tableView_m->setDataSource(self);
    tableView_m->setDelegate(self);
    view()->addSubview(tableView_m);
}

long MileageRatesViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    // The rate section has four rows whatever the card holds; cellForRowAtIndexPath fills the rows
    // that have no type.
    return section == 0 ? 1 : 4;
}

std::shared_ptr<UITableViewCell> MileageRatesViewController::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<MileageRatesTableViewCell>(table->bounds().size.width, "kCell");
    const auto& field = cell->detailTextField_;
    // A disabled field takes no touches, so a tap reaches the row and didSelectRowAtIndexPath
    // decides whether editing may start.
    field->setEnabled(false);
    std::weak_ptr<MileageRatesViewController> weak =
        std::static_pointer_cast<MileageRatesViewController>(shared_from_this());
    field->setInputAccessoryView(CatalogLook::keyboardBar("Update", [weak] {
        if (auto screen = weak.lock()) screen->updateToolbarTapped();
    }));
    if (indexPath.section == 0) {
        cell->textLabel_->setText("Year");
        cell->iconImageView_->setImage(UIImage::imageNamed("t_start_date.png"));
        field->setText(RateCardYears::yearText(dateSelected_m));
        return CatalogLook::lastRowShadow(table, cell, indexPath);
    }
    auto card = RateCardYears::cardFor(dateSelected_m);
    const auto types = RateCardYears::typesOf(card);
    // When the card has fewer types than rows, the row gets an empty type, which leads to the
    // general icon and an unset rate.
    const std::string type = indexPath.row < static_cast<long>(types.size()) ? types[indexPath.row] : "";
    cell->textLabel_->setText(type);
    cell->iconImageView_->setImage(UIImage::imageNamed(rateTypeIcon(type)));
    OptDecimal rate;
    // The key is checked first because at() throws for a missing one; rate stays unset without a
    // card or entry.
    if (card && card->mileageDict_.count(type)) rate = card->mileageDict_.at(type);
    field->setText(CurrencyAmountText(3).text(rate));
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// Connects the field to this screen just before the cell appears; without it
// textFieldDidEndEditing would not run and no edit would be stored.
void MileageRatesViewController::willDisplayCell(const std::shared_ptr<UITableView>&,
                                                 const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) {
    if (auto field = std::dynamic_pointer_cast<UITextField>(cell->contentView()->viewWithTag(kRateFieldTag)))
        field->setDelegate(std::static_pointer_cast<MileageRatesViewController>(shared_from_this()));
}

// Returns the field in the table's present cell for that row of section 1, or null if the table
// has none.
std::shared_ptr<UITextField> MileageRatesViewController::rateField(long row) const {
    auto cell = tableView_m->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1));
    return cell ? std::dynamic_pointer_cast<UITextField>(cell->contentView()->viewWithTag(kRateFieldTag)) : nullptr;
}

void MileageRatesViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                         const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        selectYears();
    } else if (indexPath.row == 3) {
        // Remembered so that updateToolbarTapped can end the editing. Without a cell the result is
        // null and nothing happens.
        selectedTextField_ = rateField(3);
        if (!selectedTextField_) return;
        // Has to come before becomeFirstResponder, since a disabled field cannot take the focus.
        selectedTextField_->setEnabled(true);
        selectedTextField_->becomeFirstResponder();
    }
}

// Passes the current date so the sheet opens at that year. The callback holds the screen weakly
// and reloads, so all rows show the new card.
void MileageRatesViewController::selectYears() {
    std::weak_ptr<MileageRatesViewController> weak =
        std::static_pointer_cast<MileageRatesViewController>(shared_from_this());
    presentYearSheet(*this, userKeyMapArr_m, dateSelected_m, [weak](NSDate date) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dateSelected_m = date;
        screen->tableView_m->reloadData();
    });
}

// Stores nothing itself: giving up focus leads to textFieldDidEndEditing, which does the storing.
// With no field selected it does nothing.
void MileageRatesViewController::updateToolbarTapped() {
    if (selectedTextField_) selectedTextField_->resignFirstResponder();
}

// Runs however the editing ends, so leaving the field stores the text just as "Update" does.
void MileageRatesViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    // A text without a digit stores nothing; the reload shows the stored rate again.
    RateCardYears::updateRate(dateSelected_m, selectedPurpose_, textField->text());
    selectedTextField_.reset();
    // Comes after the store, so that the new cells read the updated card; they are built with
    // disabled fields, which locks the row again.
    tableView_m->reloadData();
}
