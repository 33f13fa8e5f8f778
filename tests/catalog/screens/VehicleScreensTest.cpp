/*
 * Drives the vehicle screens: the trip's vehicle picker, the history popup, the vehicle list, and
 * the editor that can be opened from the picker and the list. A saved edit goes into
 * VehicleDataTable and back to the view that opened the editor, while a choice reaches answers_
 * when a picker is closed with Done. Tests therefore look at three places, the table, the opener's
 * selection and the reported vehicles, and for photos also at the VehicleImage folder. An edit
 * that isn't saved has to leave all of them as they were.
 */
#include <gtest/gtest.h>

#include "catalog/screens/HistoryVehicleListView.h"
#include "catalog/screens/SelectVehicleView.h"
#include "catalog/screens/VehicleListViewCtrl.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/media/FullSizeImage.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"

namespace {
// Both delegate interfaces feed the same vector, so a test reads its answers in one place
// whichever picker it opened, and can count them over several popups.
struct VehicleAnswers : SelectVehicleViewDelegate, HistoryVehicleListViewDelegate {
    std::vector<std::shared_ptr<VehicleData>> chosen;
    void didSelectVehicle(const std::shared_ptr<VehicleData>& vehicle) override { chosen.push_back(vehicle); }
    void didUpdateVehicleData(const std::shared_ptr<VehicleData>& vehicle) override { chosen.push_back(vehicle); }
};

class VehicleScreensTest : public CatalogScreenTest {
protected:
    // Returns what insert hands back and not the object built here, because tests look the row up
    // again by the v_id_ of the result. A type of 0 leaves the icon index at its default.
    static std::shared_ptr<VehicleData> store(const std::string& name, int type = 0) {
        auto vehicle = std::make_shared<VehicleData>();
        vehicle->name_ = name;
        if (type) vehicle->vehicle_icon_index_ = type;
        // Two decimals are stored although the editor shows one, as "1520.5". If the shown text
        // were written back by accident, the stored reading would change and a test could see it.
        vehicle->odometer_ = Decimal::fromString("1520.46");
        return VehicleDataTable().insert(vehicle);
    }
    std::shared_ptr<SelectVehicleView> openTripPicker(const std::shared_ptr<VehicleData>& vehicle) {
        auto picker = SelectVehicleView::create(window()->bounds(), CGRectZero, vehicle);
        picker->setDelegate(answers_);
        window()->addSubview(picker);
        settle();
        return picker;
    }
    // Types into the editor's field of `row` and leaves it.
    void fill(const std::shared_ptr<VehicleDetailsView>& editor, long row, const std::string& text) {
        type(editor->field(row), text);
        editor->field(row)->resignFirstResponder();
    }
    // Lists the names in the order the table returns them, so comparisons check the order too.
    static std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const auto& vehicle : VehicleDataTable().getAll()) all.push_back(vehicle->name_);
        return all;
    }
    std::shared_ptr<VehicleAnswers> answers_ = std::make_shared<VehicleAnswers>();
};

TEST_F(VehicleScreensTest, AVehicleAddedFromTheTripPickerIsTickedAndReported) {
    store("Sedan car", 1);
    auto picker = openTripPicker(std::make_shared<VehicleData>());  // the trip editor's blank vehicle
    auto list = picker->vehiclesTable();
    EXPECT_EQ(list->vehicleCount(), 1);
    EXPECT_TRUE(picker->emptyState()->isHidden());
    tap(picker->addButton());
    auto editor = popup<VehicleDetailsView>();
    ASSERT_NE(editor, nullptr);
    // The editor's rows are addressed by number throughout: 0 is the name, 3 the year, 4 the type,
    // 5 the odometer and 6 the photo.
    fill(editor, 0, "Van");
    fill(editor, 5, "");
    tapRow(editor->tableView(), 4);
    auto types = popup<VehicleIconsView>();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->selectedIndex_(), 1) << "a vehicle without a type frames the Sedan";
    // The type icons are tagged 100 plus their index, so 104 is index 4, the value expected in
    // vehicle_icon_index_ after saving.
    tap(types->card()->viewWithTag(104));
    render("types");
    tapButton(types->card(), "Done");
    EXPECT_EQ(nameOf(editor->typeIcon()->image()), "h_pickup_truck");
    render("editor");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(editor->superview(), nullptr);

    auto stored = VehicleDataTable().getAll().back();
    EXPECT_EQ(stored->name_, "Van");
    EXPECT_EQ(stored->vehicle_icon_index_, 4);
    EXPECT_EQ(stored->odometer_, Decimal::zero()) << "an empty odometer of a new vehicle is 0";
    // No row was tapped in the picker; saving the new vehicle is enough to select it.
    EXPECT_EQ(list->selectedVehicleData()->name_, "Van");
    render("picker");
    tapButton(picker, "Done");
    ASSERT_EQ(answers_->chosen.size(), 1u);
    // The ids are compared to show that the stored vehicle was reported, and not the blank one the
    // picker was opened with.
    EXPECT_EQ(answers_->chosen[0]->v_id_, stored->v_id_);
}

// The values, the type's icon and the photo end 35 points inside the card's
// right edge; the odometer's refusal outline goes round its field, clear of
// the row's title.
TEST_F(VehicleScreensTest, TheEditorsValuesEnd35PointsInsideTheCardAndARefusalOutlinesTheFieldAlone) {
    auto picker = openTripPicker(std::make_shared<VehicleData>());
    tap(picker->addButton());
    auto editor = popup<VehicleDetailsView>();
    ASSERT_NE(editor, nullptr);
    fill(editor, 0, "Van");
    const auto card = editor->card();
    const CGFloat edge = card->bounds().size.width - 35;
    // Row 4 is left out because it shows an icon and not a text field; the icon is measured
    // separately below.
    for (long row : {0L, 1L, 2L, 3L, 5L}) {
        // Adds the row number to the message of a failure inside the loop, which would otherwise
        // not tell the rows apart.
        SCOPED_TRACE(row);
        auto field = editor->field(row);
        EXPECT_NEAR(CGRectGetMaxX(field->convertRect(field->bounds(), card)), edge, 0.5);
    }
    auto icon = editor->typeIcon();
    EXPECT_NEAR(CGRectGetMaxX(icon->convertRect(icon->bounds(), card)), edge, 0.5);

    auto odometer = editor->field(5);
    // The second 5 would be a second decimal, so it is refused, and that refusal is what brings up
    // the outline checked next.
    type(odometer, "12.55");
    EXPECT_EQ(odometer->text(), "12.5");
    ASSERT_TRUE(odometer->showsRefusal());
    auto title = screen::label(editor->tableView(), "Odometer");
    ASSERT_NE(title, nullptr);
    // Field and title are both converted to the card's coordinates, since their rectangles can't
    // be compared in those of different parents.
    const CGRect outline = odometer->convertRect(odometer->bounds(), card);
    EXPECT_FALSE(CGRectIntersectsRect(outline, title->convertRect(title->bounds(), card)));
    render();
}

TEST_F(VehicleScreensTest, ADuplicateNameKeepsTheEditorOpenAndReachesNobody) {
    store("Ford");
    auto picker = openTripPicker(std::make_shared<VehicleData>());
    tap(picker->addButton());
    auto editor = popup<VehicleDetailsView>();
    fill(editor, 0, "Ford");
    tapButton(editor->card(), "Done");
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "A vehicle named \u2018Ford\u2019 already exists.");
    answerAlert("Ok");
    EXPECT_NE(editor->superview(), nullptr);
    EXPECT_EQ(names(), std::vector<std::string>{"Ford"});
    // The selection is still the blank vehicle, whose name is empty.
    EXPECT_EQ(picker->vehiclesTable()->selectedVehicleData()->name_, "") << "the picker heard nothing";
    // Names are compared with their case, so "ford" is accepted beside "Ford" and both stay in the
    // table.
    fill(editor, 0, "ford");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(), (std::vector<std::string>{"Ford", "ford"}));
    // Done with the blank vehicle reported nothing before; now the stored one is reported.
    tapButton(picker, "Done");
    ASSERT_EQ(answers_->chosen.size(), 1u);
    EXPECT_EQ(answers_->chosen[0]->name_, "ford");
}

TEST_F(VehicleScreensTest, DoneWithNothingStoredClosesWithoutAChoice) {
    auto blank = std::make_shared<VehicleData>();
    // The blank vehicle carries a reading but has no row in the table. A filled value must not
    // make it count as a choice.
    blank->odometer_ = Decimal::zero();
    auto picker = openTripPicker(blank);
    EXPECT_FALSE(picker->emptyState()->isHidden());
    EXPECT_EQ(picker->emptyState()->text(), "Create a vehicle by tapping '+' button below");
    render();
    tapButton(picker, "Done");
    settle();
    EXPECT_TRUE(answers_->chosen.empty());
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(VehicleScreensTest, AnEditThatIsNotSavedLeavesTheOpenersVehicleAlone) {
    auto ford = store("Ford", 2);
    auto picker = openTripPicker(ford);
    auto list = picker->vehiclesTable();
    // Tag 100 inside a row's content view is the control that opens the editor for that vehicle; a
    // tap on the row itself would select it.
    auto info = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->contentView()->viewWithTag(100);
    tap(info);
    auto editor = popup<VehicleDetailsView>();
    ASSERT_NE(editor, nullptr);
    // The stored 1520.46 is rounded to one decimal for display.
    EXPECT_EQ(editor->field(5)->text(), "1520.5");
    fill(editor, 0, "");  // the name emptied
    tapButton(editor->card(), "Done");
    EXPECT_EQ(editor->superview(), nullptr) << "an empty name closes without saving";
    EXPECT_EQ(list->selectedVehicleData()->name_, "Ford");
    // The table is checked as well as the selection, since the emptied name could have reached
    // either of them.
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->name_, "Ford");
    tapButton(picker, "Done");
    ASSERT_EQ(answers_->chosen.size(), 1u);
    EXPECT_EQ(answers_->chosen[0]->name_, "Ford") << "the trip gets the vehicle as stored";

    // A saved edit reaches the opener's object.
    auto again = openTripPicker(ford);
    tap(again->vehiclesTable()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->contentView()->viewWithTag(100));
    auto renaming = popup<VehicleDetailsView>();
    fill(renaming, 0, "Focus");
    fill(renaming, 5, "1600");
    tapButton(renaming->card(), "Done");
    // Looking it up by the old id shows that the rename changed the existing row and didn't add a
    // second one.
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->name_, "Focus");
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->odometer_, Decimal(1600));
}

TEST_F(VehicleScreensTest, TheOdometerFieldEmptiesAtZeroAndKeepsTheReadingWhenLeftEmpty) {
    auto ford = store("Ford");
    auto editor = VehicleDetailsView::create(window()->bounds());
    // The editor is opened directly here, in edit mode. That matters for an emptied odometer: an
    // existing vehicle keeps its reading, while a new one gets 0.
    editor->setIsEdit_(true);
    editor->setVehicleData_(ford);
    window()->addSubview(editor);
    settle();
    auto odometer = editor->field(5);
    ASSERT_TRUE(UITextInputDriver::beginEditing(odometer));
    while (UITextInputDriver::deleteBackward(odometer)) {
    }
    UITextInputDriver::typeText(odometer, "12.55");
    EXPECT_EQ(odometer->text(), "12.5") << "one decimal at most";
    // The field is emptied a second time, so that it is left without any text.
    while (UITextInputDriver::deleteBackward(odometer)) {
    }
    odometer->resignFirstResponder();
    // The full stored value comes back, with both decimals, not the rounded 1520.5 of the field.
    EXPECT_EQ(editor->vehicleData_()->odometer_, Decimal::fromString("1520.46"));
    auto year = editor->field(3);
    type(year, "2019.");
    EXPECT_EQ(year->text(), "2019") << "a typed point is refused";
    tapButton(editor->card(), "Done");
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->odometer_, Decimal::fromString("1520.46"));
}

TEST_F(VehicleScreensTest, ADeletedPhotoLeavesTheFolderOnlyWhenTheVehicleIsSaved) {
    auto ford = store("Ford");
    // Each editor gets the vehicle freshly loaded from the table, so changes left in an earlier
    // editor's object can't slip into the next step.
    auto openEditor = [&] {
        auto editor = VehicleDetailsView::create(window()->bounds());
        editor->setIsEdit_(true);
        editor->setVehicleData_(VehicleDataTable().get(ford->v_id_));
        window()->addSubview(editor);
        settle();
        return editor;
    };
    auto editor = openEditor();
    tapRow(editor->tableView(), 6);
    ASSERT_EQ(screen::shownAlert()->title(), "Add photo to Vehicle");
    ASSERT_TRUE(answerAlert("Library"));
    ASSERT_TRUE(UIImagePickerDriver::pickImage(photo(300, 500)));
    settle();
    ASSERT_NE(editor->photoView(), nullptr);
    render("photo");
    tapButton(editor->card(), "Done");
    // Kept as a constant list, because the later check compares the folder with exactly this
    // state.
    const auto files = filesIn("VehicleImage");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->vehicle_image_name_, files[0]);

    // Opens an editor, deletes the photo in the full-size viewer and returns the editor still
    // open, so the caller decides whether the deletion is saved. The photo leaves the editor at
    // once, long before the file does.
    auto deleting = [&] {
        auto opened = openEditor();
        tap(opened->photoView());
        auto viewer = popup<FullSizeImage>();
        viewer->deleteBtnTapped();
        settle();
        EXPECT_EQ(opened->photoView(), nullptr);
        return opened;
    };
    auto unsaved = deleting();
    // An emptied name makes Done close the editor without saving, which is used here to abandon
    // the deletion.
    fill(unsaved, 0, "");
    tapButton(unsaved->card(), "Done");
    EXPECT_EQ(filesIn("VehicleImage"), files) << "the edit was not saved";

    // This second round needs the photo to be there again; it can be tapped because the unsaved
    // editor left both the file and the stored name in place.
    auto saved = deleting();
    tapButton(saved->card(), "Done");
    EXPECT_TRUE(filesIn("VehicleImage").empty());
    // The stored name is cleared together with the file, so the vehicle doesn't point to a photo
    // that is gone.
    EXPECT_EQ(VehicleDataTable().get(ford->v_id_)->vehicle_image_name_, "");
}

TEST_F(VehicleScreensTest, TheCameraOfADeviceWithoutOneIsNotOffered) {
    auto editor = VehicleDetailsView::create(window()->bounds());
    window()->addSubview(editor);
    settle();
    tapRow(editor->tableView(), 6);
    ASSERT_TRUE(answerAlert("Take Photo"));
    // The message has to come instead of the picker, not on top of it.
    EXPECT_EQ(UIImagePickerDriver::presentedPicker(), nullptr);
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "The camera is not available on this device.");
    answerAlert("Ok");
    // From here on a camera is reported as present, and the same editor has to notice that at the
    // next tap without being opened again.
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera, true);
    tapRow(editor->tableView(), 6);
    ASSERT_TRUE(answerAlert("Take Photo"));
    auto camera = UIImagePickerDriver::presentedPicker();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->allowsEditing());
    ASSERT_TRUE(UIImagePickerDriver::cancel());
    settle();
    // Cancelling the camera must leave no file behind.
    EXPECT_TRUE(filesIn("VehicleImage").empty());
}

TEST_F(VehicleScreensTest, TheHistoryPopupReportsOnlyAStoredVehicleAndCancelReportsNothing) {
    store("Ford", 3);
    auto vans = store("Van", 5);
    auto popupOver = [&](const std::shared_ptr<VehicleData>& vehicle) {
        auto shown = HistoryVehicleListView::create(window()->bounds(), vehicle, CGRectZero);
        shown->setDelegate(answers_);
        window()->addSubview(shown);
        settle();
        return shown;
    };
    // Done is tapped without touching a row, so there is nothing to report for a trip that had no
    // vehicle.
    auto list = popupOver(std::make_shared<VehicleData>());
    render();
    tapButton(list->popupView_, "Done");
    EXPECT_TRUE(answers_->chosen.empty()) << "a trip without a vehicle chose none";

    auto second = popupOver(vans);
    // Row 0 is Ford while the popup was opened over Van, so the tap does change the selection
    // before Cancel throws it away.
    tapRow(second->tableView_, 0);
    tapButton(second->popupView_, "Cancel");
    EXPECT_TRUE(answers_->chosen.empty());

    auto third = popupOver(vans);
    tapRow(third->tableView_, 0);
    tapButton(third->popupView_, "Done");
    // A count of one after three popups also confirms that the first two added nothing.
    ASSERT_EQ(answers_->chosen.size(), 1u);
    EXPECT_EQ(answers_->chosen[0]->name_, "Ford");
}

TEST_F(VehicleScreensTest, TheVehicleListDeletesAfterTheConfirmationWithThePhoto) {
    auto screen = std::make_shared<VehicleListViewCtrl>();
    push(screen);
    EXPECT_FALSE(screen->emptyState()->isHidden());
    render("empty");
    tap(screen->addButton());
    auto editor = popup<VehicleDetailsView>();
    fill(editor, 0, "Ford");
    tapRow(editor->tableView(), 6);
    answerAlert("Library");
    UIImagePickerDriver::pickImage(photo(50, 40));
    settle();
    tapButton(editor->card(), "Done");
    EXPECT_TRUE(screen->emptyState()->isHidden());
    // This vehicle goes straight into the table, past the screen, so showList has to be called to
    // bring the rows up to date.
    store("Van", 6);
    screen->showList();
    EXPECT_EQ(labelTexts(screen->tableView()), (std::vector<std::string>{"Ford", "Van"}));
    render("list");

    ASSERT_TRUE(UITouchDriver::swipeToDeleteRow(screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    settle();
    EXPECT_EQ(screen::shownAlert()->message(), "Do you want to delete vehicle \u2018Ford\u2019");
    answerAlert("Cancel");
    EXPECT_EQ(names(), (std::vector<std::string>{"Ford", "Van"}));
    const auto cell = screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    // The long press takes a point in the window, so the row's rectangle is converted before its
    // centre is used.
    const CGRect rect = cell->convertRect(cell->bounds(), nullptr);
    // Half a second is too short for the press to be recognised and 1.2 seconds is enough, so the
    // required duration lies between the two.
    EXPECT_FALSE(UITouchDriver::longPress(window(), CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)), 0.5));
    EXPECT_EQ(screen::shownAlert(), nullptr) << "a short press asks nothing";
    ASSERT_TRUE(UITouchDriver::longPress(window(), CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)), 1.2));
    settle();
    // This time the question came from the long press and is confirmed, so both ways of asking for
    // a deletion are covered.
    answerAlert("Ok");
    EXPECT_EQ(names(), std::vector<std::string>{"Van"});
    // Ford was the vehicle with a photo, so deleting it has to empty the folder.
    EXPECT_TRUE(filesIn("VehicleImage").empty());
}
}  // namespace
