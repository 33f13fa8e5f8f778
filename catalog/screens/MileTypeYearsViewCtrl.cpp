/*
 * Lets the user pick a year and type new rates into the card of that year. dateSelected_m decides
 * which card is read and written, so picking a year only changes that date and reloads the table.
 * When a field gains focus, its tag yields the type to store under, and the field is remembered
 * weakly. The "Update" bar above the keyboard then stores the text through RateCardYears and
 * reloads. Ending the edit in another way stores nothing.
 */
#include "catalog/screens/MileTypeYearsViewCtrl.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/screens/MileageTypeDetailsView.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "store/AppConstants.h"

namespace {
// Indexed by field tag minus kRateFieldTag, that is by row. The cells take their type from
// RateCardYears::typesOf instead, so both orders have to agree for a typed rate to reach the type
// shown beside it.
const char* const kTypesByTag[] = {"Business", "Charity", "Medical", "Personal"};
}

void MileTypeYearsViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setEdgesForExtendedLayout(UIRectEdgeNone);
    // Set before the table exists, since the row count and the cells are both worked out from this
    // date.
    dateSelected_m = RateCardYears::today();
    const CGFloat V = view()->bounds().size.height;
    const CGFloat N = CatalogLook::navigationBarHeight(*this), T = CatalogLook::tabBarHeight(*this);
    auto self = std::static_pointer_cast<MileTypeYearsViewCtrl>(shared_from_this());
    tableView_ = CatalogLook::settingsList(
        CGRectMake(0, 0, AppConstants::appScreenWidth(), V - N - T - AppConstants::statusBarHeight()), self, self);
    view()->addSubview(tableView_);
    userKeyMapArr_ = RateCardYears::initiateRateKeyMap();
    CatalogLook::addBackButton(*this);
}

// An index past the end gives an empty string instead of reading outside the vector.
std::string MileTypeYearsViewCtrl::getUserString(std::size_t index) const {
    return index < userKeyMapArr_.size() ? userKeyMapArr_[index].userString_ : "";
}

long MileTypeYearsViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    // Section 0 is the single year row; section 1 has one row for each type on the chosen year's
    // card.
    return section == 0 ? 1 : static_cast<long>(RateCardYears::typesOf(RateCardYears::cardFor(dateSelected_m)).size());
}

std::shared_ptr<UITableViewCell> MileTypeYearsViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                              const NSIndexPath& indexPath) {
    auto cell = std::make_shared<MileageRatesTableViewCell>(table->bounds().size.width, "kCell");
    const auto& field = cell->detailTextField_;
    // The label covers the same frame as the text field, and one of the two is hidden: the year
    // row shows the label, a rate row the field.
    auto value = CatalogLook::label(field->frame(), "", UIFont::fontWithName("Verdana", 17),
                                    AppConstants::app_theme_color(), NSTextAlignment::Right);
    cell->contentView()->addSubview(value);
    if (indexPath.section == 0) {
        field->setHidden(true);
        cell->rightArrowImageView_->setHidden(true);
        cell->textLabel_->setText("Year");
        value->setText(RateCardYears::yearText(dateSelected_m));
        return CatalogLook::lastRowShadow(table, cell, indexPath);
    }
    value->setHidden(true);
    auto card = RateCardYears::cardFor(dateSelected_m);
    const std::string type = RateCardYears::typesOf(card).at(indexPath.row);
    cell->textLabel_->setText(type);
    cell->iconImageView_->setImage(UIImage::imageNamed(rateTypeIcon(type)));
    // The tag carries the row to textFieldDidBeginEditing: row 2 gets 202, and 202 - 200 gives
    // index 2, "Medical".
    field->setTag(kRateFieldTag + indexPath.row);
    field->setText(rateText_.text(card->mileageDict_.at(type)));
    field->setDelegate(std::static_pointer_cast<MileTypeYearsViewCtrl>(shared_from_this()));
    // The bar belongs to a field inside this screen's own table, so its callback must not own the
    // screen.
    std::weak_ptr<MileTypeYearsViewCtrl> weak = std::static_pointer_cast<MileTypeYearsViewCtrl>(shared_from_this());
    field->setInputAccessoryView(CatalogLook::keyboardBar("Update", [weak] {
        if (auto screen = weak.lock()) screen->updateToolbarTapped();
    }));
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// Finds the field through the live cell rather than a stored pointer. The result is null when the
// table has no cell for that row, so callers must check it.
std::shared_ptr<UITextField> MileTypeYearsViewCtrl::rateField(long row) const {
    auto cell = tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1));
    return cell ? std::dynamic_pointer_cast<UITextField>(cell->contentView()->viewWithTag(kRateFieldTag + row)) : nullptr;
}

void MileTypeYearsViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        std::weak_ptr<MileTypeYearsViewCtrl> weak = std::static_pointer_cast<MileTypeYearsViewCtrl>(shared_from_this());
        // The sheet may report after the screen is gone, hence the weak pointer. The reload makes
        // every row read the newly chosen card.
        presentYearSheet(*this, userKeyMapArr_, dateSelected_m, [weak](NSDate date) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->dateSelected_m = date;
            screen->tableView_->reloadData();
        });
    } else if (indexPath.row == 3) {
        if (auto field = rateField(3)) field->becomeFirstResponder();
    }
}

void MileTypeYearsViewCtrl::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) {
    // Only takes the keyboard away; the typed text is not stored and gives way to the stored rate
    // at the next reload.
    if (auto field = selectedTextField_.lock()) field->resignFirstResponder();
}

void MileTypeYearsViewCtrl::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    const long index = textField->tag() - kRateFieldTag;
    SystemLog::write(stringWithFormat("Textfield tag %ld", index));
    // A tag outside 200 to 203 leaves the previous type selected.
    if (index >= 0 && index < 4) selectedPurpose_m = kTypesByTag[index];
    selectedTextField_ = textField;
}

bool MileTypeYearsViewCtrl::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                          const std::string& string) {
    return rateText_.acceptsChange(textField->text(), range, string);
}

bool MileTypeYearsViewCtrl::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    return !textField->text().empty();
}

// Works on the field that last began editing and does nothing once that field has been destroyed.
// The locked pointer keeps it alive to the end, and its text is read before reloadData replaces
// the cells.
void MileTypeYearsViewCtrl::updateToolbarTapped() {
    auto field = selectedTextField_.lock();
    if (!field) return;
    field->resignFirstResponder();
    RateCardYears::updateRate(dateSelected_m, selectedPurpose_m, field->text());
    tableView_->reloadData();
}

void MileTypeYearsViewCtrl::addMileageType() {
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    keyWindow->addSubview(MileageTypeDetailsView::create(AppConstants::appPageFrame()));
}
