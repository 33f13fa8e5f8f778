/*
 * Lets the user choose, add or delete the purposes of one mileage type. The chosen purpose is held
 * as plain text in selectedMileageName_m, and three paths write it: the setter before opening, a
 * row tap, and the text field when editing ends. Return, Done and a row tap all pass that text to
 * insertPurposeToDB(), which stores it under the type and rereads the list. Done and a row tap
 * then report it to the listener and close the popup. Deleting goes through an alert on the parent
 * controller before the table is changed.
 */
#include "catalog/screens/SelectMileageNameView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/PurposeCatalogue.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/SwipeActionCell.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "shell/controls/ZVParentViewController.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kCardHeight = 414;
constexpr CGFloat kHeaderHeight = 50;

// Exact, case-sensitive match on the type; other text, including an empty type, gets the general
// icon.
std::string iconOfType(const std::string& type) {
    if (type == "Business") return "g_business.png";
    if (type == "Charity") return "g_charity.png";
    if (type == "Medical") return "g_medical.png";
    return "g_others.png";
}
}  // namespace

SelectMileageNameView::SelectMileageNameView(CGRect frame) : CatalogPopup(frame) {}

// The type must be stored first, since build() reads it for the icon and the label and
// updateData() for the query. Set the purpose name before calling this, so that the first rows can
// show its tick.
void SelectMileageNameView::setMileageName(const std::string& mileageType) {
    mileageType_ = mileageType;
    build();
    open();
    updateData();
}

void SelectMileageNameView::build() {
    const CGRect A = area();
    const CGFloat W = A.size.width, H = A.size.height;
    // The card leaves 5% of the width free on each side and sits above the middle. In an area of
    // 375 by 667 it is 337.5 wide and starts (667 - 414) / 3.5, about 72, from the top.
    makeCard(CGRectMake(A.origin.x + 0.05 * W, A.origin.y + (H - kCardHeight) / 3.5, W - 2 * 0.05 * W, kCardHeight));
    const CGFloat cardWidth = card()->bounds().size.width;

    auto title = CatalogLook::label(CGRectMake(65, 0, cardWidth - 130, kHeaderHeight), "Purpose",
                                    CatalogLook::avenirMedium(18), AppConstants::app_navBar_title_color(),
                                    NSTextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    card()->addSubview(title);
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(cardWidth - 70), 0, 65, kHeaderHeight), "Done");
    done->setAnswersEscape();  // its only way out
    auto weak = weakSelf<SelectMileageNameView>();
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);

    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(iconOfType(mileageType_)));
    // With no image, a 60 by 60 space is kept, so the views below, which are placed from the
    // icon's lower edge, still get a sensible position.
    const CGSize iconSize = icon->image() ? icon->image()->size() : CGSizeMake(60, 60);
    icon->setFrame(CGRectMake((cardWidth - iconSize.width) / 2, kHeaderHeight + 10, iconSize.width, iconSize.height));
    card()->addSubview(icon);
    const CGFloat nameY = CGRectGetMaxY(icon->frame());
    card()->addSubview(CatalogLook::label(CGRectMake(15, nameY, cardWidth - 30, 30), mileageType_,
                                          CatalogLook::avenirMedium(18), AppConstants::app_tablecell_text_color(),
                                          NSTextAlignment::Center));

    addField_ = std::make_shared<UITextField>(CGRectMake(15, nameY + 30 + 10, cardWidth - 30, 40));
    addField_->setBackgroundColor(UIColor::whiteColor());
    addField_->layer()->setCornerRadius(5);
    addField_->setPlaceholder("Add new");
    // The attributed version repeats the text because it is what carries the placeholder's colour.
    addField_->setAttributedPlaceholder(std::make_shared<NSAttributedString>(
        "Add new", NSAttributes{{NSForegroundColorAttributeName, AppConstants::lightGrayColor()}}));
    addField_->setFont(CatalogLook::avenirMedium(17));
    addField_->setTextColor(AppConstants::app_textfield_text_color());
    addField_->setAutocapitalizationType(UITextAutocapitalizationTypeWords);
    addField_->setReturnKeyType(UIReturnKeyDone);
    // An empty 15 wide view indents the typed text from the field's edge. It needs the mode on the
    // next line, as a left view is not shown by default.
    addField_->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 15, 20)));
    addField_->setLeftViewMode(UITextFieldViewModeAlways);
    addField_->setDelegate(std::static_pointer_cast<SelectMileageNameView>(shared_from_this()));
    card()->addSubview(addField_);

    // The table takes the rest of the card less a 20 margin at the bottom. With a 60 high icon the
    // name starts at 120, the field at 160 and the table at 220, which leaves 414 - 20 - 220 =
    // 174, just under four rows of 44.
    const CGFloat tableY = CGRectGetMaxY(addField_->frame()) + 20;
    tableView_m = std::make_shared<UITableView>(CGRectMake(0, tableY, cardWidth, kCardHeight - 20 - tableY),
                                                UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_m);
    tableView_m->setAlwaysBounceVertical(true);
    tableView_m->setRowHeight(44);
    auto self = std::static_pointer_cast<SelectMileageNameView>(shared_from_this());
    tableView_m->setDataSource(self);
    tableView_m->setDelegate(self);
    card()->addSubview(tableView_m);
}

void SelectMileageNameView::updateData() {
    mileageNameArr_m = MileageRatePurposeTable().getList(mileageType_);
    // The table does not exist before build(), and this method is public, so it may be called
    // earlier to load the list alone.
    if (tableView_m) tableView_m->reloadData();
}

long SelectMileageNameView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(mileageNameArr_m.size());
}

std::shared_ptr<UITableViewCell> SelectMileageNameView::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<SwipeActionCell>("kCell");
    const auto& purpose = mileageNameArr_m.at(indexPath.row);
    // The selection is a name, not an index, so it stays on the right row after the list is
    // reread.
    const bool selected = purpose->p_name_ == selectedMileageName_m;
    cell->setBackgroundColor(UIColor::whiteColor());
    auto highlight = std::make_shared<UIView>();
    highlight->setBackgroundColor(AppConstants::app_tablecell_cell_highlight_color());
    cell->setSelectedBackgroundView(highlight);
    cell->textLabel()->setText(purpose->p_name_);
    cell->textLabel()->setTextColor(selected ? AppConstants::app_theme_color()
                                             : AppConstants::app_tablecell_text_color());
    // The tick is the row's accessory, so a long purpose ends before it.
    auto mark = CatalogLook::tick(CGRectMake(table->bounds().size.width - 30, 16.75, 13.5, 10.5));
    mark->setHidden(!selected);
    cell->setAccessoryView(mark);
    auto weak = weakSelf<SelectMileageNameView>();
    const long row = indexPath.row;
    // The handler keeps the row number the cell was made with. It holds the popup weakly, because
    // the popup owns the table and its cells.
    cell->setRightTrigger(UIColor::colorWithRed(1, 0, 0, 1), UIImage::imageNamed("close_btn_white"),
                          [weak, row](const std::shared_ptr<SwipeActionCell>& swiped) {
                              swiped->slideBack();
                              if (auto self = weak.lock()) self->askToDelete(row);
                          });
    return cell;
}

void SelectMileageNameView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    selectedMileageName_m = mileageNameArr_m.at(indexPath.row)->p_name_;
    // If the field is still being edited, saveButtonTapped() ends that, and
    // textFieldDidEndEditing() takes the field's text as the selection. Putting the tapped name
    // there keeps half-typed text from replacing it.
    addField_->setText(selectedMileageName_m);
    table->reloadSections({0}, UITableViewRowAnimationAutomatic);
    // A row tap counts as Done: it reports the purpose and closes the popup.
    saveButtonTapped();
}

void SelectMileageNameView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    // Leaving the field without typing keeps the purpose chosen before.
    if (!textField->text().empty()) selectedMileageName_m = textField->text();
    // The text has been taken over by now; clearing the field brings the placeholder back.
    textField->setText("");
}

bool SelectMileageNameView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    // Giving up focus comes first: it runs textFieldDidEndEditing(), which moves the typed text
    // into the selection that insertPurposeToDB() stores. The popup stays open with the new
    // purpose selected.
    textField->resignFirstResponder();
    insertPurposeToDB();
    textField->setText("");
    return false;
}

// Stores the current selection, not the field's text, so editing must have ended before the call.
// The list is read again afterwards to include a new purpose. The table is used without a check,
// so build() must have run.
void SelectMileageNameView::insertPurposeToDB() {
    PurposeCatalogue::storeIfNew(mileageType_, selectedMileageName_m);
    mileageNameArr_m = MileageRatePurposeTable().getList(mileageType_);
    tableView_m->reloadSections({0}, UITableViewRowAnimationAutomatic);
}

void SelectMileageNameView::saveButtonTapped() {
    // Ignores further taps once closing has begun, so the listener is told once.
    if (isClosing()) return;
    // Ends editing before the insert, so that typed text counts without Return. With "Parking"
    // selected and "Client visit" typed, Done selects "Client visit", stores it under the type if
    // it is new, and reports it.
    addField_->resignFirstResponder();
    insertPurposeToDB();
    if (selectedMileageName_m.empty()) selectedMileageName_m = addField_->text();
    if (auto listener = delegate_.lock()) listener->didSelectMileageNameView(selectedMileageName_m);
    close();
}

void SelectMileageNameView::askToDelete(long row) {
    // The alert needs a controller to present it; with none set, or one already gone, the swipe
    // deletes nothing.
    auto parent = parentVc_.lock();
    if (!parent) return;
    auto alert = UIAlertController::alertControllerWithTitle("Alert", "Are you sure you want to delete this purpose?",
                                                             UIAlertControllerStyleAlert);
    auto weak = weakSelf<SelectMileageNameView>();
    // The alert belongs to the parent controller and may outlast the popup, hence the weak
    // pointer.
    alert->addAction(UIAlertAction::actionWithTitle("Delete", UIAlertActionStyleDestructive, [weak, row](const auto&) {
        if (auto self = weak.lock()) self->deletePurpose(row);
    }));
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    parent->presentViewController(alert, true, nullptr);
}

void SelectMileageNameView::deletePurpose(long row) {
    // The list can change while the alert is open, so the row is checked again before it is used
    // as an index.
    if (row < 0 || row >= static_cast<long>(mileageNameArr_m.size())) return;
    MileageRatePurposeTable().remove(mileageNameArr_m[row]);
    updateData();
}
