#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/screens/ExpenseDetailsView.h"
#include "catalog/screens/ShowTripExpenseView.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/media/FullSizeImage.h"
#include "shell/media/ImageUtils.h"
#include "store/tables/ExpenseDataTable.h"
#include "tests/trips/screen/TripScreenFixture.h"
#include "trips/editor/TripDetailsView.h"

namespace {

// What the person does with the trip's expenses in the trip editor.
enum class Step {
    AddWithPhoto,         // a new expense of $5 with a photo from the library
    ReplacePhoto,         // the first expense: its photo deleted in the viewer, another picked, Done
    ReplaceThenDiscard,   // the same, then the amount cleared and the expense discarded
};

// Photos by the order they came: "stored" is the stored expense's, "1" the first picked, and so on.
struct PhotoCase {
    const char* name;
    bool storedTrip;  // a stored trip with one expense and its photo, else a new trip
    std::vector<Step> steps;
    bool save;  // the trip editor's Save, else its Cancel
    std::vector<std::string> beforeEnd;  // the photos in the folder before Save or Cancel
    std::vector<std::string> afterEnd;   // and after
};

void PrintTo(const PhotoCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PhotoCase>& photoCases() {
    static const std::vector<PhotoCase> cases = {
        {"a new trip cancelled after two expenses with photos",
         false, {Step::AddWithPhoto, Step::AddWithPhoto}, false, {"1", "2"}, {}},
        {"a new trip cancelled after its expense's photo was replaced",
         false, {Step::AddWithPhoto, Step::ReplacePhoto}, false, {"2"}, {}},
        {"a new trip's photo replaced twice, then saved",
         false, {Step::AddWithPhoto, Step::ReplacePhoto, Step::ReplacePhoto}, true, {"3"}, {"3"}},
        {"a stored expense's photo replaced twice, then saved",
         true, {Step::ReplacePhoto, Step::ReplacePhoto}, true, {"stored", "2"}, {"2"}},
        {"a stored expense's photo replaced, the expense discarded, the trip saved",
         true, {Step::ReplaceThenDiscard}, true, {"stored"}, {"stored"}},
        {"a stored expense's photo replaced, discarded, replaced again, saved",
         true, {Step::ReplaceThenDiscard, Step::ReplacePhoto}, true, {"stored", "2"}, {"2"}},
    };
    return cases;
}

std::set<std::string> receiptFiles() {
    auto names = NSFileManager::contentsOfDirectoryAtPath((Container::documentDirectory() / "ImageReceipt").string());
    return {names.begin(), names.end()};
}

// The photos the stored expenses name.
std::set<std::string> storedReceipts() {
    std::set<std::string> names;
    for (const auto& expense : ExpenseDataTable().getAll())
        if (!expense->imageReceiptName_.empty()) names.insert(expense->imageReceiptName_);
    return names;
}

std::shared_ptr<UIImage> photo() {
    std::vector<std::uint32_t> pixels(40 * 30, 0xFF336699u);
    return UIImage::imageWithPixels(40, 30, 1, pixels);
}

class ReceiptPhotoLifetimeTest : public TripScreenTest, public ::testing::WithParamInterface<PhotoCase> {
protected:
    void SetUp() override {
        TripScreenTest::SetUp();
        screen_ = showTripScreen();
    }

    // A stored trip with one $8 expense whose photo is in the folder.
    void storeTripWithReceipt() {
        auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 5);
        auto name = ImageUtils::saveImageToDirectory(photo(), ImageUtils::kReceiptDirectory,
                                                     ImageUtils::kReceiptNameFormat);
        ASSERT_TRUE(name);
        auto expense = std::make_shared<ExpenseData>();
        expense->amount_ = Decimal::fromString("8");
        expense->categoryName_ = "Parking";
        expense->date_ = NSDate::date();
        expense->imageReceiptName_ = *name;
        trip->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        trip->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
        TripDataDBInterface().update(trip);
        photos_["stored"] = *name;
        screen_->updateCurrentTrip();
        screen::settle();
    }

    std::shared_ptr<TripDetailsView> openEditor(bool storedTrip) {
        if (storedTrip)
            screen::tap(screen::label(screen_->view(), "Tap to edit"));
        else
            screen_->addTrip();
        screen::settle();
        auto editors = screen::onScreen<TripDetailsView>();
        return editors.empty() ? nullptr : editors.front();
    }

    // The image row's Library, a photo picked: its file is the next photo.
    void pickPhoto(const std::shared_ptr<ExpenseDetailsView>& editor) {
        const auto before = receiptFiles();
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(3, 0)));
        screen::settle();
        answer("Library");
        ASSERT_TRUE(UIImagePickerDriver::pickImage(photo()));
        screen::settle();
        std::vector<std::string> added;
        for (const auto& name : receiptFiles())
            if (!before.contains(name)) added.push_back(name);
        ASSERT_EQ(added.size(), 1u);
        photos_[std::to_string(++picks_)] = added[0];
        EXPECT_EQ(editor->receiptName(), added[0]);
    }

    void answer(const std::string& action) {
        auto alert = screen::shownAlert();
        ASSERT_NE(alert, nullptr) << "no alert to answer " << action;
        ASSERT_TRUE(UITouchDriver::tapAlertAction(alert, action));
        screen::settle();
    }

    void take(Step step, const std::shared_ptr<ShowTripExpenseView>& list) {
        if (step == Step::AddWithPhoto) {
            screen::tap(list->addButton());
            auto editor = screen::onScreen<ExpenseDetailsView>().back();
            screen::type(editor->amountField(), "5");
            pickPhoto(editor);
            screen::tap(screen::button(editor->card(), "Done"));
            return;
        }
        ASSERT_TRUE(UITouchDriver::tapRow(list->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
        auto editor = screen::onScreen<ExpenseDetailsView>().back();
        // The image row with a photo opens the viewer.
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(3, 0)));
        screen::settle();
        auto viewer = screen::find<FullSizeImage>(editor);
        ASSERT_NE(viewer, nullptr);
        screen::tap(viewer->deleteButton());
        answer("Close");
        pickPhoto(editor);
        if (step == Step::ReplaceThenDiscard) {
            ASSERT_TRUE(UITextInputDriver::beginEditing(editor->amountField()));
            while (UITextInputDriver::deleteBackward(editor->amountField())) {
            }
            screen::tap(screen::button(editor->card(), "Done"));
            answer("Discard");
        } else {
            screen::tap(screen::button(editor->card(), "Done"));
        }
        screen::settle();
        EXPECT_TRUE(screen::onScreen<ExpenseDetailsView>().empty()) << "the expense editor closed";
    }

    std::set<std::string> named(const std::vector<std::string>& which) {
        std::set<std::string> names;
        for (const auto& one : which) names.insert(photos_.at(one));
        return names;
    }

    std::shared_ptr<TripViewCtrl> screen_;
    std::map<std::string, std::string> photos_;
    int picks_ = 0;
};

// A photo is written when it is picked; it stays exactly as long as an expense
// that is or will be stored names it. A stored expense's photo stays until the
// change that drops it is saved, and is never lost to a cancel or discard.
TEST_P(ReceiptPhotoLifetimeTest, APhotoStaysExactlyAsLongAsAnExpenseNamesIt) {
    const PhotoCase& c = GetParam();
    if (c.storedTrip) storeTripWithReceipt();
    auto editor = openEditor(c.storedTrip);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 2)));
    screen::settle();
    auto list = screen::find<ShowTripExpenseView>(editor);
    ASSERT_NE(list, nullptr);
    for (Step step : c.steps) {
        take(step, list);
        if (HasFatalFailure()) return;
    }
    screen::tap(screen::button(list->card(), "Done"));
    EXPECT_EQ(receiptFiles(), named(c.beforeEnd)) << "before the trip is saved or cancelled";

    screen::tap(c.save ? editor->doneBtn() : editor->cancelBtn());
    screen::settle();
    EXPECT_TRUE(screen::onScreen<TripDetailsView>().empty()) << "the trip editor closed";
    EXPECT_EQ(receiptFiles(), named(c.afterEnd));
    EXPECT_EQ(receiptFiles(), storedReceipts()) << "every photo left is a stored expense's, and every one is there";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptPhotoLifetimeTest, ::testing::ValuesIn(photoCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](unsigned char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

}  // namespace
