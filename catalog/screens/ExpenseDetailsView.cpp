/*
 * Runs the expense editor on a working copy: the constructor copies the expense's fields into
 * members, the rows, pickers and photo source change those members, and Done writes them back.
 * Done and a backdrop tap both lead to saveButtonTapped(), which saves, asks whether to discard,
 * or just closes. The amount reaches its member only when its text field ends editing, so code
 * that needs it ends editing first. Names of picked photos are collected along the way, so that
 * closing can clear up those not kept.
 */
#include "catalog/screens/ExpenseDetailsView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/screens/PhotoSource.h"
#include "catalog/services/ReceiptPhotos.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/media/FullSizeImage.h"
#include "shell/media/ImageUtils.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
enum Row { kAmountRow = 0, kCategoryRow = 1, kDateRow = 2, kImageRow = 3 };
// Indexed by Row, so the order here, the enum values and the 4 returned by numberOfRowsInSection()
// must change together.
const char* const kRowTitles[] = {"Amount", "Category", "Date", "Image receipt"};
}  // namespace

// A null expense is replaced by an empty one, so later code can use expData_m without a null
// check.
ExpenseDetailsView::ExpenseDetailsView(CGRect frame, std::shared_ptr<ExpenseData> expense)
    : CatalogPopup(frame), expData_m(expense ? std::move(expense) : std::make_shared<ExpenseData>()) {
    // A new expense is dated when the editor opens.
    date_ = expData_m->date_.value_or(NSDate::date());
    amount_ = expData_m->amount_;
    // The default lives only in the working copy; the expense gets it if Done succeeds.
    categoryName_ = expData_m->categoryName_.empty() ? "Toll" : expData_m->categoryName_;
    iconIndex_ = expData_m->iconIndex_;
    receiptName_ = expData_m->imageReceiptName_;
}

std::shared_ptr<ExpenseDetailsView> ExpenseDetailsView::create(CGRect frame, CGRect,
                                                               const std::shared_ptr<ExpenseData>& expense) {
    // The constructor can't do the building: weakSelf() and shared_from_this() need a shared_ptr
    // that already owns the view.
    auto view = std::make_shared<ExpenseDetailsView>(frame, expense);
    view->build();
    view->open();
    return view;
}

void ExpenseDetailsView::build() {
    setClipsToBounds(true);
    // Captured weakly below because the view owns the controls that hold these handlers; a strong
    // pointer would form a cycle and keep the view alive after closing.
    auto weak = weakSelf<ExpenseDetailsView>();
    // The backdrop answers a tap like Done; it shows only while the panel is scaled.
    auto backdrop = std::make_shared<UIView>(bounds());
    backdrop->setBackgroundColor(UIColor::clearColor());
    backdrop->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    }));
    // Added ahead of the card, so that the card lies on top and gets the touches where the two
    // overlap.
    addSubview(backdrop);
    makeCard(bounds());
    // With W = 390 and S = 20, the title bar is 70 high with its text in the lower 50, and Done
    // spans x 320 to 385.
    const CGFloat W = bounds().size.width, H = bounds().size.height, S = AppConstants::statusBarHeight();
    card()->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(0, S, W, 50), "Expense Details",
                                             CatalogLook::avenirHeavy(18)));
    auto done = CatalogLook::barButton(CGRectMake(W - 70, S, 65, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);

    // As wide as the panel, which covers the whole window.
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, S + 50, W, H - 90),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    auto self = std::static_pointer_cast<ExpenseDetailsView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    card()->addSubview(tableView_);

    // For a table 390 wide, half is 195 and the field is 160 wide, ending at 355. The value labels
    // in cellForRowAtIndexPath() use the same sum, so the right-hand column lines up.
    const CGFloat half = tableView_->bounds().size.width / 2;
    // Made once here and moved into each new amount cell, so a table reload doesn't lose the text.
    amountField_ = std::make_shared<UITextField>(CGRectMake(half, 0, half - 35, 50));
    amountField_->setFont(UIFont::systemFontOfSize(17));
    amountField_->setTextAlignment(NSTextAlignment::Right);
    amountField_->setTextColor(AppConstants::app_textfield_text_color());
    amountField_->setKeyboardType(UIKeyboardTypeDecimalPad);
    amountField_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    // The field owns its keyboard bar, and the bar holds this handler, so the handler must not own
    // the field. The decimal pad has no return key, which is why the bar carries a Done.
    std::weak_ptr<UITextField> weakField = amountField_;
    amountField_->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weakField] {
        if (auto field = weakField.lock()) field->resignFirstResponder();
    }));
    amountField_->setText(amountText_.text(amount_));
    amountField_->setDelegate(self);
}

// Null when no photo is named or none could be loaded. Row height, the "..." text and the
// thumbnail all follow from this one result, so they agree with each other.
std::shared_ptr<UIImage> ExpenseDetailsView::receiptImage() const {
    return receiptName_.empty() ? nullptr : ImageUtils::imageFromDirectory(ImageUtils::kReceiptDirectory, receiptName_);
}

long ExpenseDetailsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return 4; }

CGFloat ExpenseDetailsView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) {
    // Reads as (image row and photo present) ? 100 : 50. The 100 holds the 70-high thumbnail with
    // 15 above and below.
    return indexPath.row == kImageRow && receiptImage() ? 100 : 50;
}

std::shared_ptr<UITableViewCell> ExpenseDetailsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                           const NSIndexPath& indexPath) {
    // A new cell for each request, not a reused one, so subviews from an earlier row can't pile up
    // in it.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "");
    const CGFloat width = table->bounds().size.width, half = width / 2;
    const CGFloat titleWidth = indexPath.row == kImageRow ? (width - 30) / 2 : half;
    auto title = CatalogLook::label(CGRectMake(15, 0, titleWidth, 50), kRowTitles[indexPath.row],
                                    CatalogLook::avenirMedium(17), AppConstants::app_tablecell_text_color(),
                                    NSTextAlignment::Left);
    title->setAdjustsFontSizeToFitWidth(true);
    cell->contentView()->addSubview(title);
    if (indexPath.row == kAmountRow) {
        cell->contentView()->addSubview(amountField_);
        // Leaves early because the text field takes the place of the value label made below.
        return CatalogLook::lastRowShadow(table, cell, indexPath);
    }
    auto value = CatalogLook::label(CGRectMake(half, 0, half - 35, 50), "", CatalogLook::avenirMedium(17),
                                    AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Right);
    value->setAdjustsFontSizeToFitWidth(true);
    cell->contentView()->addSubview(value);
    if (indexPath.row == kCategoryRow) {
        value->setText(categoryName_);
        value->setTextColor(AppConstants::app_theme_color());
        CatalogLook::addRightArrow(*cell, width);
    } else if (indexPath.row == kDateRow) {
        value->setText(ZVDateTimeUtils::stringFromDate(date_));
    } else {
        value->setTextColor(AppConstants::app_theme_color());
        auto image = receiptImage();
        value->setText(image ? "" : "...");
        // Cleared first, so openViewer() can't start from the thumbnail of an earlier cell once
        // the photo is gone.
        thumbnail_.reset();
        if (image) {
            // At width 390 this spans x 285 to 355, the same right edge as the value labels.
            thumbnail_ = std::make_shared<UIImageView>(CGRectMake(width - 20 - 85, 15, 70, 70));
            thumbnail_->setImage(image);
            thumbnail_->setContentMode(UIViewContentModeScaleAspectFill);
            // Aspect fill lets the picture run past the frame; clipping trims it to the square.
            thumbnail_->setClipsToBounds(true);
            thumbnail_->layer()->setBorderWidth(2);
            thumbnail_->layer()->setBorderColor(UIColor::colorWithRed(100 / 255.0, 100 / 255.0, 100 / 255.0, 1));
            // Image views ignore touches by default, so without this the tap recognizer would
            // never fire.
            thumbnail_->setUserInteractionEnabled(true);
            auto weak = weakSelf<ExpenseDetailsView>();
            thumbnail_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
                if (auto self = weak.lock()) self->openViewer();
            }));
            cell->contentView()->addSubview(thumbnail_);
        }
    }
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void ExpenseDetailsView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                 const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Ends editing before any row acts, so a typed amount is already in amount_ when a picker
    // covers the panel. The amount row then takes the focus again.
    endAmountEditing();
    auto self = std::static_pointer_cast<ExpenseDetailsView>(shared_from_this());
    switch (indexPath.row) {
        case kAmountRow:
            amountField_->becomeFirstResponder();
            break;
        case kCategoryRow: {
            // The choice comes back through didSelectExpenseCategory(); categoryName_ tells the
            // picker the current one.
            auto picker = SelectExpCategoryView::create(bounds(), categoryName_);
            picker->setDelegate(self);
            addSubview(picker);
            break;
        }
        case kDateRow: {
            // Starts from the working date, not the stored one, so reopening the picker shows an
            // earlier unsaved choice. The answer arrives in didSelectedDate().
            auto picker = ZVDatePickerView2::create(card()->frame(), date_);
            picker->setDelegate(self);
            addSubview(picker);
            break;
        }
        default:
            // A named photo is shown rather than replaced; to choose another, the user first
            // deletes it in the viewer.
            if (!receiptName_.empty()) {
                openViewer();
                break;
            }
            auto weak = weakSelf<ExpenseDetailsView>();
            // Kept in a member so that it outlives this call while the user is choosing. Its
            // callback holds the editor weakly, since the editor owns it and may be gone when the
            // answer comes.
            photoSource_ = std::make_shared<PhotoSource>(
                ImageUtils::kReceiptDirectory, ImageUtils::kReceiptNameFormat, [weak](const std::string& name) {
                    auto editor = weak.lock();
                    if (!editor) return;
                    editor->receiptName_ = name;
                    // Remembered even if a later pick or a deletion replaces it, so
                    // dropPickedPhotos() can find its file.
                    editor->pickedPhotos_.push_back(name);
                    // Reloads the whole table because the image row may grow from 50 to 100.
                    editor->tableView_->reloadData();
                });
            photoSource_->offer("Add photo to Expense");
    }
}

void ExpenseDetailsView::didSelectedDate(NSDate date) {
    date_ = date;
    tableView_->reloadData();
}

void ExpenseDetailsView::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) { endAmountEditing(); }

// Giving up focus triggers textFieldDidEndEditing(), which stores the typed amount; callers rely
// on that having happened on return.
void ExpenseDetailsView::endAmountEditing() {
    if (amountField_->isFirstResponder()) amountField_->resignFirstResponder();
}

void ExpenseDetailsView::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    textField->setText(amountText_.textAtBeginEditing(textField->text()));
}

bool ExpenseDetailsView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                       const std::string& string) {
    // False makes the field refuse the edit and keep its present text.
    return amountText_.acceptsChange(textField->text(), range, string);
}

void ExpenseDetailsView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    // Parsed before the text is rewritten for display. After the constructor this is the one place
    // that changes amount_.
    amount_ = CurrencyAmountText::amountFromText(textField->text());
    textField->setText(CurrencyAmountText::textAtEndEditing(textField->text()));
}

bool ExpenseDetailsView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void ExpenseDetailsView::didSelectExpenseCategory(const std::shared_ptr<ExpenseCategory>& category) {
    // No category ticked (the expense's matches no stored one): the expense keeps its own.
    if (!category) return;
    auto weak = weakSelf<ExpenseDetailsView>();
    // Brings the card back to full size over half a second. The first closure owns the card for
    // the animation; the second holds the editor weakly because it may close before the end.
    UIView::animateWithDuration(
        0.5, 0, 1, 1, UIViewAnimationOptionCurveEaseInOut, [panel = card(), frame = bounds()] { panel->setFrame(frame); },
        [weak, category](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Name and icon are taken together, and only once the animation ends; until then the
            // working copy has the old category.
            self->categoryName_ = category->name_;
            self->iconIndex_ = category->iconIndex_;
            self->tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(kCategoryRow, 0)},
                                                     UITableViewRowAnimationNone);
        });
}

void ExpenseDetailsView::openViewer() {
    auto image = receiptImage();
    auto viewer = std::make_shared<FullSizeImage>(bounds());
    // The viewer's delete button reports back here, to didDeleteBtnTapped().
    viewer->setDelegate(std::static_pointer_cast<ExpenseDetailsView>(shared_from_this()));
    viewer->createImageViewWithImage(image, categoryName_);
    addSubview(viewer);
    // The starting rectangle has to be in the editor's coordinates, so the thumbnail's own bounds
    // are converted. With no thumbnail in a window, a 70 by 70 square near the right edge stands
    // in: at width 390, x 305 to 375.
    const CGRect from = thumbnail_ && thumbnail_->window() ? thumbnail_->convertRect(thumbnail_->bounds(), shared_from_this())
                                                          : CGRectMake(bounds().size.width - 85, 0, 70, 70);
    viewer->showFromPoint(from);
}

void ExpenseDetailsView::didDeleteBtnTapped() {
    // substr(1) drops the first character of the directory constant: a path that begins with a
    // slash would replace the document directory instead of being appended to it.
    const auto path = Container::documentDirectory() / ImageUtils::kReceiptDirectory.substr(1) / receiptName_;
    // A missing file: nothing is said and the name stays, as a failed removal would.
    if (receiptName_.empty() || !NSFileManager::fileExistsAtPath(path.string())) return;
    // The file itself goes when the changed expense is stored, so a discarded
    // edit leaves the stored expense with its photo.
    receiptName_.clear();
    auto alert = UIAlertController::alertControllerWithTitle("", "Successfully removed", UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Close", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert, true);
    // With the name cleared, this redraw brings the row back to height 50 with "..." and resets
    // thumbnail_.
    tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(kImageRow, 0)}, UITableViewRowAnimationNone);
}

void ExpenseDetailsView::saveButtonTapped() {
    // A second tap on Done or the backdrop during closing would otherwise save and notify twice.
    if (isClosing()) return;
    // Must precede the amount check: with the keyboard still up, amount_ holds the value from
    // before the current typing.
    endAmountEditing();
    // The empty case is tested first, so the dereference is valid. An amount of 0 counts as not
    // entered, just like an empty field.
    if (!amount_ || *amount_ == Decimal::zero()) {
        askToDiscard();
        return;
    }
    // The constructor fills in an empty name, so only picking a category without a name leads
    // here. The editor closes with the expense unchanged and the delegate not told.
    if (categoryName_.empty()) {
        dropPickedPhotos("");
        close();
        return;
    }
    // The photo the expense named before, when deleted or replaced here: gone
    // now unless a stored expense names it (then it goes when the change is stored).
    const std::string replaced = expData_m->imageReceiptName_ != receiptName_ ? expData_m->imageReceiptName_ : "";
    // Writes into the very object the caller passed in, so other holders of that pointer see the
    // new values even before the delegate is called.
    expData_m->date_ = date_;
    expData_m->amount_ = amount_;
    expData_m->categoryName_ = categoryName_;
    expData_m->iconIndex_ = iconIndex_;
    expData_m->imageReceiptName_ = receiptName_;
    ReceiptPhotos::removeUnlessStored(replaced);
    // If the listener is gone, the expense object keeps its new values but nobody is told to store
    // it.
    if (auto listener = delegate_.lock()) {
        if (isEdit_)
            listener->didUpdateTripExpense(expData_m);
        else
            listener->didSaveTripExpense(expData_m);
    }
    // After picking "a.jpg", deleting it and picking "b.jpg", only "a.jpg" is up for removal here.
    // If the last pick was deleted too, the kept name is empty and both are.
    dropPickedPhotos(receiptName_);
    close();
}

void ExpenseDetailsView::dropPickedPhotos(const std::string& kept) {
    for (const auto& name : pickedPhotos_)
        if (name != kept) ReceiptPhotos::removeUnlessStored(name);
    // Emptied so that a later call doesn't go through the same names again.
    pickedPhotos_.clear();
}

void ExpenseDetailsView::askToDiscard() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Warning", "The value for expense is not entered. Do you want to discard this entry?",
        UIAlertControllerStyleAlert);
    // No handler: the editor stays open with its working copy as it was, and the user can enter an
    // amount.
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    auto weak = weakSelf<ExpenseDetailsView>();
    // Discarding leaves expData_m as it was, since the working copy is written only by a
    // successful Done. The editor is held weakly because the alert may outlive it.
    alert->addAction(UIAlertAction::actionWithTitle("Discard", UIAlertActionStyleDestructive, [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->delegate_.lock()) listener->didCancelTripExpense();
        self->dropPickedPhotos("");
        self->close();
    }));
    UIAlertControllerPrivate::show(alert, true);
}
