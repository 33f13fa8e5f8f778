/*
 * Edits one vehicle in a card with a seven-row table: five text fields, an icon row and a photo
 * row. Edits go into a working copy, vehicleData_m, and reach the caller's object only after the
 * store has accepted them. Text moves from a field into the copy when the field stops being
 * edited, so saving first ends the current edit. Icon and photo pickers write to the same copy
 * through callbacks and then reload the table. Photo files the user deletes are only listed at
 * first and are removed after a successful save.
 */
#include "catalog/screens/VehicleDetailsView.h"

#include <algorithm>

#include "catalog/screens/CatalogLook.h"
#include "catalog/screens/PhotoSource.h"
#include "catalog/services/VehicleCatalogue.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/controls/ZVStringUtils.h"
#include "shell/media/FullSizeImage.h"
#include "shell/media/ImageUtils.h"
#include "store/AppConstants.h"
#include "store/VehicleIconContainer.h"

namespace {
// The row numbers also index kTitles, kPlaceholders, the texts in makeFields() and fields_, so a
// new row needs an entry in the same place in all of them. kRows must stay last, as it serves as
// the count.
enum Row { kName = 0, kMake, kModel, kYear, kType, kOdometer, kImage, kRows };
const char* const kTitles[] = {"Name", "Make", "Model", "Year", "Type", "Odometer", "Image"};
const char* const kPlaceholders[] = {"Enter name", "Enter make", "Enter model", "Enter year",
                                     "",           "Enter Odometer", ""};

// The type and image rows show a picture instead of text, so their slots in fields_ stay null.
bool hasField(long row) { return row != kType && row != kImage; }

// The width of a row's content: the list lays its rows across its whole width
// (the card around it gives the margins), so values end 35 points inside it.
CGFloat contentWidth(const UITableView& table) { return table.bounds().size.width; }

std::string odometerText(const OptDecimal& odometer) {
    // Shows one decimal, so 1234.56 becomes 1234.6, and a vehicle without a reading shows 0.0.
    return stringWithFormat("%0.1f", odometer ? odometer->doubleValue() : 0.0);
}
}  // namespace

VehicleDetailsView::VehicleDetailsView(CGRect frame) : CatalogPopup(frame) {}

// build() and open() run after make_shared because build() hands out shared and weak pointers to
// the view, which do not exist yet inside the constructor.
std::shared_ptr<VehicleDetailsView> VehicleDetailsView::create(CGRect frame) {
    auto view = std::make_shared<VehicleDetailsView>(frame);
    view->build();
    view->open();
    return view;
}

void VehicleDetailsView::setVehicleData_(const std::shared_ptr<VehicleData>& vehicle) {
    // The caller's object is kept aside untouched and a copy is edited, so leaving without a
    // successful save changes nothing for the caller. A null vehicle gives a blank copy and no
    // original.
    original_ = vehicle;
    vehicleData_m = std::make_shared<VehicleData>(vehicle ? *vehicle : VehicleData{});
    // The fields take their text when they are made, so they are rebuilt for the new vehicle
    // before the table reloads.
    makeFields();
    if (tableView_) tableView_->reloadData();
}

// Gives null for a row outside the list as well as for the two picture rows, so callers can pass
// any row and test the result.
std::shared_ptr<UITextField> VehicleDetailsView::field(long row) const {
    return row >= 0 && row < static_cast<long>(fields_.size()) ? fields_[row] : nullptr;
}

void VehicleDetailsView::build() {
    const CGRect A = area();
    const CGFloat W = A.size.width, H = A.size.height, S = AppConstants::statusBarHeight();
    makeCard(CGRectMake(A.origin.x + 16, A.origin.y + S + 50, W - 32, H - (S + 50) - 50));
    const CGFloat cardWidth = card()->bounds().size.width, cardHeight = card()->bounds().size.height;
    card()->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, cardWidth, 50), CGRectMake(0, 0, cardWidth, 50),
                                             "Vehicle Details", CatalogLook::avenirMedium(18)));
    auto weak = weakSelf<VehicleDetailsView>();
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(cardWidth - 70), 0, 65, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, 50, cardWidth, cardHeight - 90),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    auto self = std::static_pointer_cast<VehicleDetailsView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    card()->addSubview(tableView_);
    // The fields are sized from the table's width, so the table has to exist first.
    makeFields();
    tableView_->reloadData();
}

void VehicleDetailsView::makeFields() {
    if (!tableView_) return;
    // Starts with a null in every slot, so the rows skipped below still have a valid index.
    fields_.assign(kRows, nullptr);
    const CGFloat content = contentWidth(*tableView_);
    auto self = std::static_pointer_cast<VehicleDetailsView>(shared_from_this());
    const std::string texts[] = {vehicleData_m->name_, vehicleData_m->make_, vehicleData_m->model_,
                                 vehicleData_m->year_, "", odometerText(vehicleData_m->odometer_), ""};
    for (long row = 0; row < kRows; ++row) {
        if (!hasField(row)) continue;
        // The fields live in fields_ and not in the cells, so text being typed survives a reload
        // that builds new cells. In a table 358 points wide a field starts at 179 and is 144 wide,
        // ending at 323, which is 35 points inside the edge.
        auto field = std::make_shared<UITextField>(CGRectMake(content / 2, 0, content / 2 - 35, 50));
        // The tag carries the row, and the text field callbacks subtract kFieldTag to find out
        // which value they deal with.
        field->setTag(kFieldTag + row);
        field->setText(texts[row]);
        field->setPlaceholder(kPlaceholders[row]);
        field->setTextAlignment(NSTextAlignment::Right);
        field->setFont(CatalogLook::avenirMedium(17));
        field->setTextColor(AppConstants::app_tablecell_detail_text_color());
        field->setClearButtonMode(UITextFieldViewModeWhileEditing);
        field->setReturnKeyType(UIReturnKeyNext);
        const bool number = row == kYear || row == kOdometer;
        // The decimal pad has no return key, so the Done bar added below is how the user leaves
        // the year and odometer fields.
        field->setKeyboardType(number ? UIKeyboardTypeDecimalPad : UIKeyboardTypeDefault);
        if (!number) field->setAutocapitalizationType(UITextAutocapitalizationTypeWords);
        // The view owns the field and the field owns the bar with this handler, so a strong
        // pointer here would close a cycle.
        std::weak_ptr<VehicleDetailsView> weak = self;
        field->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weak] {
            auto editor = weak.lock();
            if (!editor) return;
            editor->tableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop,
                                                       true);
            // Ending the edit triggers textFieldDidEndEditing, which stores the typed text.
            editor->endEditing(true);
        }));
        field->setDelegate(self);
        fields_[row] = field;
    }
}

std::shared_ptr<UIImage> VehicleDetailsView::photo() const {
    const auto& name = vehicleData_m->vehicle_image_name_;
    // Null can mean that no photo is set or that the image could not be loaded; both are treated
    // as no photo.
    return name.empty() ? nullptr : ImageUtils::imageFromDirectory(ImageUtils::kVehicleDirectory, name);
}

long VehicleDetailsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return kRows; }

CGFloat VehicleDetailsView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) {
    // The photo is 70 points high with 5 above and below, hence 80. A name whose image cannot be
    // loaded gets the plain height, in step with the cell, which then shows no picture.
    return indexPath.row == kImage && photo() ? 80 : 50;
}

std::shared_ptr<UITableViewCell> VehicleDetailsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                           const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "kCellIdentififer");
    const CGFloat width = table->bounds().size.width, content = contentWidth(*table);
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(15, 0, (width - 30) / 2, 50),
                                                       kTitles[indexPath.row], CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(),
                                                       NSTextAlignment::Left));
    // The same field object is placed in each newly built cell for its row.
    if (auto text = field(indexPath.row)) cell->contentView()->addSubview(text);
    if (indexPath.row == kType) {
        auto name = VehicleIconContainer::sharedInstance().getFrontImageFrom(
            static_cast<int>(vehicleData_m->vehicle_icon_index_.value_or(0)));
        // Starting 75 points from the right and 40 wide, the icon ends 35 points inside the edge,
        // in line with the text fields. The photo below does the same with 105 and 70.
        typeIcon_ = std::make_shared<UIImageView>(CGRectMake(content - 75, 5, 40, 40));
        typeIcon_->setContentMode(UIViewContentModeScaleAspectFit);
        typeIcon_->setImage(name ? UIImage::imageNamed(*name) : nullptr);
        cell->contentView()->addSubview(typeIcon_);
    }
    if (indexPath.row == kImage) {
        // Dropped first, so that after a photo is removed openViewer() does not measure from a
        // thumbnail that is no longer shown.
        photoView_.reset();
        if (auto image = photo()) {
            photoView_ = std::make_shared<UIImageView>(CGRectMake(content - 105, 5, 70, 70));
            photoView_->setImage(image);
            photoView_->setContentMode(UIViewContentModeScaleAspectFill);
            photoView_->setClipsToBounds(true);
            photoView_->layer()->setBorderWidth(2);
            photoView_->layer()->setBorderColor(UIColor::colorWithRed(100 / 255.0, 100 / 255.0, 100 / 255.0, 1));
            photoView_->setUserInteractionEnabled(true);
            auto weak = weakSelf<VehicleDetailsView>();
            photoView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
                if (auto self = weak.lock()) self->openViewer();
            }));
            cell->contentView()->addSubview(photoView_);
        }
    }
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void VehicleDetailsView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                 const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == kType) {
        // Ends any edit first, so typed text reaches the copy before the picker covers the card.
        endEditing(true);
        // The list must not scroll under the picker. Both ways out of the picker,
        // didVehicleIconSelected and didVehicleViewCancel, turn scrolling on again, and a new way
        // out would have to do the same.
        tableView_->setScrollEnabled(false);
        auto picker = VehicleIconsView::create(card()->bounds(),
                                               static_cast<int>(vehicleData_m->vehicle_icon_index_.value_or(0)));
        picker->setDelegate(std::static_pointer_cast<VehicleDetailsView>(shared_from_this()));
        card()->addSubview(picker);
    } else if (indexPath.row == kImage) {
        auto weak = weakSelf<VehicleDetailsView>();
        endEditing(true);
        // Kept in a member so that the source outlives this method and can still deliver the name
        // of the chosen photo later.
        photoSource_ = std::make_shared<PhotoSource>(
            ImageUtils::kVehicleDirectory, ImageUtils::kVehicleNameFormat, [weak](const std::string& name) {
                auto editor = weak.lock();
                if (!editor) return;
                // Only the name goes into the working copy; the caller's vehicle keeps its old
                // photo name until the save.
                editor->vehicleData_m->vehicle_image_name_ = name;
                editor->tableView_->reloadData();
            });
        photoSource_->offer("Add photo to Vehicle");
    } else if (auto text = field(indexPath.row)) {
        text->becomeFirstResponder();
    }
}

void VehicleDetailsView::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    // Remembered so that saveButtonTapped() can end this edit when Done is tapped with the
    // keyboard still open.
    selectedTextField_ = textField;
    const CGRect inTable = textField->convertRect(textField->bounds(), tableView_);
    const CGFloat bar = textField->inputAccessoryView() ? textField->inputAccessoryView()->bounds().size.height : 0;
    // Within the content: a short list has nothing to scroll.
    const CGFloat top = std::clamp(inTable.origin.y - bar, tableView_->minimumContentOffset().y,
                                   tableView_->maximumContentOffset().y);
    tableView_->setContentOffset(CGPointMake(tableView_->contentOffset().x, top), true);
    if (textField->tag() == kFieldTag + kOdometer) {
        auto reading = Decimal::fromString(textField->text());
        // A zero or unreadable odometer text is cleared, so the user does not have to delete 0.0
        // before typing.
        if (!reading || *reading == Decimal::zero()) textField->setText("");
    }
}

bool VehicleDetailsView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                       const std::string& string) {
    // The check for spaces applies to all fields and comes first; year and odometer then have
    // their own rules, while name, make and model take anything that passed.
    if (!ZVStringUtils::showSpaceInTextField(textField, range, string)) return false;
    if (textField->tag() == kFieldTag + kYear) return VehicleCatalogue::yearAcceptsChange(textField->text(), range, string);
    if (textField->tag() == kFieldTag + kOdometer)
        return VehicleCatalogue::odometerAcceptsChange(textField->text(), range, string);
    return true;
}

void VehicleDetailsView::takeFieldText(long row, const std::string& text) {
    switch (row) {
        case kName: vehicleData_m->name_ = text; break;
        case kMake: vehicleData_m->make_ = text; break;
        case kModel: vehicleData_m->model_ = text; break;
        case kYear: vehicleData_m->year_ = text; break;
        case kOdometer:
            // The current reading is passed along with the text, so the conversion has the
            // previous value at hand.
            vehicleData_m->odometer_ = VehicleCatalogue::odometerFromText(text, vehicleData_m->odometer_);
            break;
        default: break;
    }
}

void VehicleDetailsView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    // Every way of leaving a field ends here, which makes this the one place where typed text
    // enters the working copy.
    takeFieldText(textField->tag() - kFieldTag, textField->text());
}

bool VehicleDetailsView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void VehicleDetailsView::didVehicleIconSelected(int index) {
    vehicleData_m->vehicle_icon_index_ = index;
    // Undoes the scroll lock set when the picker was opened.
    tableView_->setScrollEnabled(true);
    tableView_->reloadData();
}

void VehicleDetailsView::didVehicleViewCancel() { tableView_->setScrollEnabled(true); }

void VehicleDetailsView::openViewer() {
    auto viewer = std::make_shared<FullSizeImage>(bounds());
    viewer->setDelegate(std::static_pointer_cast<VehicleDetailsView>(shared_from_this()));
    viewer->createImageViewWithImage(photo(), vehicleData_m->name_);
    addSubview(viewer);
    // The viewer starts from the thumbnail's place, converted to this view's coordinates. Without
    // a thumbnail it starts from a 70-point square in the top left corner.
    viewer->showFromPoint(photoView_ ? photoView_->convertRect(photoView_->bounds(), shared_from_this())
                                     : CGRectMake(0, 0, 70, 70));
}

void VehicleDetailsView::didDeleteBtnTapped() {
    // A reference into the working copy, so the clear() below removes the photo from the vehicle.
    // The name must be put in removedPhotos_ before that.
    auto& name = vehicleData_m->vehicle_image_name_;
    // The first character of the directory constant is cut off before joining, because a
    // right-hand part that begins with a slash would replace the documents path instead of
    // extending it.
    const auto path = Container::documentDirectory() / ImageUtils::kVehicleDirectory.substr(1) / name;
    // An empty name would make the path the folder itself, which could pass the existence test.
    if (name.empty() || !NSFileManager::fileExistsAtPath(path.string())) return;
    // The file goes once the vehicle is saved without it.
    removedPhotos_.push_back(name);
    name.clear();
    // Only this row changes: it loses the thumbnail and its height falls from 80 to 50.
    tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(kImage, 0)}, UITableViewRowAnimationNone);
}

void VehicleDetailsView::saveButtonTapped() {
    if (isClosing()) return;
    // Giving up focus ends the edit and stores its text. Without this step the save would miss
    // whatever is in the field still being typed in.
    if (auto editing = selectedTextField_.lock()) editing->resignFirstResponder();
    const auto outcome = VehicleCatalogue::save(vehicleData_m, isEdit_);
    if (outcome == VehicleCatalogue::SaveOutcome::DuplicateName) {
        CatalogLook::showMessage("", stringWithFormat("A vehicle named \u2018%@\u2019 already exists.",
                                                      vehicleData_m->name_));
        // The editor stays open with all edits and the list of removed photos intact, so the user
        // can change the name and tap Done again.
        return;
    }
    if (outcome == VehicleCatalogue::SaveOutcome::Inserted || outcome == VehicleCatalogue::SaveOutcome::Updated) {
        // The files go only now that the stored vehicle no longer names them; had they gone
        // earlier, a save that did not happen would leave the vehicle pointing at a missing photo.
        for (const auto& removed : removedPhotos_)
            ImageUtils::removeImageFromDirectory(ImageUtils::kVehicleDirectory, removed);
        removedPhotos_.clear();
        auto saved = original_ ? original_ : vehicleData_m;
        // Copies the values into the caller's own object, so everyone who holds it sees the edit,
        // and that object is the one reported. For a vehicle without an original, the working copy
        // itself is reported.
        if (original_) *original_ = *vehicleData_m;
        close();
        if (auto listener = delegate_.lock()) listener->didVehicleUpdated(saved);
        return;
    }
    // With any other outcome the editor closes without telling the listener, and both the caller's
    // vehicle and the photo files stay as they were.
    close();
}
