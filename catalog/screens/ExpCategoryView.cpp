/*
 * Shows an editor for an expense category's name and icon, for a new category or an existing one.
 * create builds the views and opens the popup; after that, icon taps write straight to expCat_m,
 * while the typed name reaches it only when the field ends editing. Done ends editing, saves
 * through CategoryCatalogue, tells the delegate and closes. The grid buttons, the selection frame
 * and the taps are tied together by one rule: a button's tag is 100 plus its icon index, counted
 * from 1.
 */
#include "catalog/screens/ExpCategoryView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/CategoryCatalogue.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "store/AppConstants.h"
#include "store/ExpenseIconContainer.h"

namespace {
// The size of one grid cell; the width also decides how many columns fit.
constexpr CGFloat kIconWidth = 70;
constexpr CGFloat kIconHeight = 60;

void lightShadow(UIView& view) {
    const auto& layer = view.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowRadius(0.25);
    layer->setShadowOpacity(0.1f);
    layer->setShadowOffset(CGSizeMake(0, 0.25));
}

std::shared_ptr<UIImage> iconImage(long index) {
    auto name = ExpenseIconContainer::sharedInstance().getImageFrom(static_cast<int>(index));
    return name ? UIImage::imageNamed(*name) : nullptr;
}
}  // namespace

// The category passed in is edited in place, not copied, so icon and name changes show in the
// caller's object before anything is saved. A null category starts a blank one.
ExpCategoryView::ExpCategoryView(CGRect frame, std::shared_ptr<ExpenseCategory> category, bool isEdit)
    : CatalogPopup(frame), expCat_m(category ? std::move(category) : std::make_shared<ExpenseCategory>()),
      isEdit_(isEdit) {
    // build dereferences iconIndex_ without a check, so it must have a value by then. A missing or
    // zero index becomes 1, the first icon in the grid.
    if (!expCat_m->iconIndex_ || *expCat_m->iconIndex_ == 0) expCat_m->iconIndex_ = 1;
}

// build and open run after make_shared because both rely on shared_from_this, which does not work
// inside the constructor.
std::shared_ptr<ExpCategoryView> ExpCategoryView::create(CGRect frame, const std::shared_ptr<ExpenseCategory>& category,
                                                         bool isEdit) {
    auto view = std::make_shared<ExpCategoryView>(frame, category, isEdit);
    view->build();
    view->open();
    return view;
}

void ExpCategoryView::build() {
    const CGRect A = area();
    // In an area of 320 x 568 at the origin, the card is 280 x 368 at (20, 64).
    makeCard(CGRectMake(A.origin.x + 20, A.origin.y + 64, A.size.width - 40, A.size.height - 200));
    const CGFloat cardWidth = card()->bounds().size.width, cardHeight = card()->bounds().size.height;
    card()->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, cardWidth, 50), CGRectMake(0, 0, cardWidth, 50),
                                             isEdit_ ? "Edit Category" : "New Category",
                                             CatalogLook::avenirMedium(18)));
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(cardWidth - 70), 0, 65, 50), "Done");
    done->setAnswersEscape();  // its only way out
    // The popup owns the buttons that hold these closures, so a strong capture would form a cycle
    // and keep the popup alive.
    auto weak = weakSelf<ExpCategoryView>();
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);

    auto nameBox = std::make_shared<UIView>(CGRectMake(15, 65, cardWidth - 30, 50));
    nameBox->setBackgroundColor(UIColor::whiteColor());
    lightShadow(*nameBox);
    nameIcon_ = std::make_shared<UIImageView>(CGRectMake(20, 12.5, 25, 25));
    nameIcon_->setImage(iconImage(*expCat_m->iconIndex_));
    nameBox->addSubview(nameIcon_);
    nameField_ = std::make_shared<UITextField>(CGRectMake(55, 0, nameBox->bounds().size.width - 55, 50));
    nameField_->setText(expCat_m->name_);
    nameField_->setFont(CatalogLook::avenirMedium(17));
    nameField_->setTextColor(AppConstants::app_textfield_text_color());
    nameField_->setBackgroundColor(UIColor::whiteColor());
    nameField_->setPlaceholder("Enter Category Name");
    nameField_->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 44)));
    nameField_->setLeftViewMode(UITextFieldViewModeAlways);
    // The field owns the bar and the bar owns the closure, so the field is captured weakly too.
    std::weak_ptr<UITextField> weakField = nameField_;
    nameField_->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weakField] {
        if (auto field = weakField.lock()) field->resignFirstResponder();
    }));
    nameField_->setDelegate(std::static_pointer_cast<ExpCategoryView>(shared_from_this()));
    nameBox->addSubview(nameField_);
    card()->addSubview(nameBox);

    grid_ = std::make_shared<UIScrollView>(CGRectMake(15, 145, cardWidth - 30, cardHeight - 185));
    grid_->setBackgroundColor(UIColor::whiteColor());
    lightShadow(*grid_);
    grid_->setAlwaysBounceVertical(true);
    grid_->setAlwaysBounceHorizontal(false);
    const CGFloat W = grid_->bounds().size.width;
    // Whole columns only, with the spare width split between the sides: a grid 250 wide gives 3
    // columns and an inset of (250 - 210) / 2 = 20. The loop divides by this count, so the grid
    // must be at least kIconWidth wide.
    const long columns = static_cast<long>(W / kIconWidth);
    const CGFloat inset = static_cast<int>((W - columns * kIconWidth) / 2);
    const auto& icons = ExpenseIconContainer::sharedInstance().getIconsArr();
    CGFloat bottom = 0;
    for (long i = 0; i < static_cast<long>(icons.size()); ++i) {
        // With 3 columns and an inset of 20, i = 4 falls in row 1, column 1, at x = 20 + 70 = 90
        // and y = 10 + 60 = 70.
        const long row = i / columns, column = i - row * columns;
        auto button = std::make_shared<UIButton>(
            CGRectMake(inset + kIconWidth * column, 10 + kIconHeight * row, kIconWidth, kIconHeight));
        button->setTag(101 + i);
        button->setBackgroundColor(UIColor::clearColor());
        button->setImage(UIImage::imageNamed(icons[i]), UIControlStateNormal);
        button->addTarget(UIControlEventTouchUpInside, [weak, tag = 101 + i](const auto&) {
            if (auto self = weak.lock()) self->iconTapped(tag);
        });
        grid_->addSubview(button);
        bottom = CGRectGetMaxY(button->frame());
    }
    grid_->setContentSize(CGSizeMake(W, bottom + 10));
    // The buttons must already be in the grid, because selectionRectFor finds them by tag.
    selection_ = std::make_shared<UIView>(selectionRectFor(*expCat_m->iconIndex_));
    selection_->layer()->setCornerRadius(5);
    selection_->layer()->setBorderColor(AppConstants::purple_border_color());
    selection_->layer()->setBorderWidth(0.33);
    selection_->setBackgroundColor(AppConstants::purple_selection_color());
    // The selection lies above the buttons, so it must let touches through to the icon beneath.
    selection_->setUserInteractionEnabled(false);
    grid_->addSubview(selection_);
    card()->addSubview(grid_);
}

// Trims 10 points from the top and bottom of the button's frame: index 5 is tag 105, and a button
// at (90, 70) of 70 x 60 gives (90, 80) of 70 x 40. An index with no button gives an empty
// rectangle, so nothing looks selected.
CGRect ExpCategoryView::selectionRectFor(long iconIndex) const {
    auto button = grid_->viewWithTag(100 + iconIndex);
    if (!button) return CGRectZero;
    const CGRect frame = button->frame();
    return CGRectMake(frame.origin.x, frame.origin.y + 10, frame.size.width, frame.size.height - 20);
}

void ExpCategoryView::iconTapped(long tag) {
    expCat_m->iconIndex_ = tag - 100;
    const CGRect target = selectionRectFor(tag - 100);
    // The animation captures the selection view itself, so it does not depend on the popup staying
    // alive.
    UIView::animateWithDuration(0.75, 0, 0.8, 1.0 / 3, UIViewAnimationOptionCurveLinear,
                                [view = selection_, target] { view->setFrame(target); }, nullptr);
    nameIcon_->setImage(iconImage(tag - 100));
}

// Checks only the text being inserted, not the whole name. Returning false leaves the field as it
// was, and that happens even when there is no root controller to show the warning.
bool ExpCategoryView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange,
                                                    const std::string& string) {
    if (CategoryCatalogue::isAllowedInName(string)) return true;
    // Presented from the editor's own window: the keyboard's bar has a window of its own above it.
    auto shownIn = window();
    auto root = shownIn ? shownIn->rootViewController() : nullptr;
    if (root) {
        auto alert = UIAlertController::alertControllerWithTitle("Warning", "Only Alphabets are allowed in the text",
                                                                 UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
        root->presentViewController(alert, true, nullptr);
    }
    return false;
}

// Only the stored name is trimmed; the text in the field stays as typed.
void ExpCategoryView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    expCat_m->name_ = CategoryCatalogue::trimmedName(textField->text());
}

bool ExpCategoryView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void ExpCategoryView::saveButtonTapped() {
    // Ignores a further tap while the popup is closing, so the category is not saved twice.
    if (isClosing()) return;
    // Must come before save: giving up focus runs textFieldDidEndEditing, which puts the typed
    // name into expCat_m.
    nameField_->resignFirstResponder();
    const auto outcome = CategoryCatalogue::save(expCat_m, isEdit_);
    // A new name that exists already: nothing is stored and the editor stays.
    if (outcome == CategoryCatalogue::SaveOutcome::DuplicateName) return;
    // The delegate is held weakly and may be gone, in which case the save stands and the popup
    // still closes. The listener is told before close starts.
    auto listener = delegate_.lock();
    if (listener && outcome == CategoryCatalogue::SaveOutcome::Inserted) listener->didExpenseCategoryInserted(expCat_m);
    if (listener && outcome == CategoryCatalogue::SaveOutcome::Updated) listener->didExpenseCategoryUpdated(expCat_m);
    close();
}
