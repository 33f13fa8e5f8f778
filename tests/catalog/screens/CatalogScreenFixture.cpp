/*
 * Gives the catalogue tests their starting screen, their gestures and their ways of reading what
 * is shown. Most gestures go through a touch or text driver or the screen kit and then settle, so
 * the next step finds animations finished and windows laid out. Gestures that need a target assert
 * that it exists, while answerAlert() reports failure by its result. The readers return plain
 * lists of texts, controllers or file names that a test can compare directly.
 */
#include "tests/catalog/screens/CatalogScreenFixture.h"

#include <algorithm>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/dates/ZVDatePickerView2.h"

void CatalogScreenTest::SetUp() {
    ScreenTestOn<StoreTest>::SetUp();
    screen_ = std::make_shared<ZVParentViewController>();
    // The new controller becomes the whole stack, without animation, so nothing the base set up
    // stays beneath it.
    nav()->setViewControllers({screen_}, false);
    settle();
}

void CatalogScreenTest::settle(double seconds) {
    screen::settle(seconds);
    // Runs even for settle(0), so a plain tap also leaves the windows laid out.
    for (const auto& shown : UIApplication::sharedApplication().windows()) shown->layoutIfNeeded();
}

std::vector<std::string> CatalogScreenTest::labelTexts(const std::shared_ptr<UIView>& root) {
    root->layoutIfNeeded();
    std::vector<std::shared_ptr<UILabel>> labels;
    screen::collect<UILabel>(root, labels);
    // In reading order: top to bottom, then left to right, as they lie on screen.
    auto place = [](const std::shared_ptr<UILabel>& found) {
        // Measured in window coordinates, since labels under different parents cannot be compared
        // by their own frames. The pair puts y first: a label at y 40, x 200 comes before one at y
        // 60, x 10.
        const CGRect rect = found->convertRect(found->bounds(), nullptr);
        return std::make_pair(rect.origin.y, rect.origin.x);
    };
    // Labels at the very same place keep the order in which they were collected.
    std::stable_sort(labels.begin(), labels.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });
    std::vector<std::string> texts;
    for (const auto& found : labels)
        if (!found->text().empty() && !found->isHidden()) texts.push_back(found->text());
    return texts;
}

void CatalogScreenTest::tap(const std::shared_ptr<UIView>& view) {
    screen::tap(view);
    settle(0);
}

void CatalogScreenTest::tapButton(const std::shared_ptr<UIView>& root, const std::string& title) {
    auto found = button(root, title);
    // A missing button ends only this method; the calling test runs on with the failure recorded.
    ASSERT_NE(found, nullptr) << "no button \"" << title << "\"";
    tap(found);
}

void CatalogScreenTest::tapRow(const std::shared_ptr<UITableView>& table, long row, long section) {
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(row, section)));
    settle();
}

void CatalogScreenTest::pickDate(NSDate date, bool save) {
    // Holding the sheet here keeps it alive after it closes, so its superview can still be checked
    // at the end.
    auto sheet = popup<ZVDatePickerView2>();
    ASSERT_NE(sheet, nullptr) << "no date sheet open";
    // The date is spun before Cancel too, so a cancelled sheet has had a new date chosen in it.
    ASSERT_TRUE(UITouchDriver::spinDatePicker(sheet->datePicker(), date));
    tap(save ? sheet->saveButton() : sheet->cancelButton());
    settle();
    EXPECT_EQ(sheet->superview(), nullptr) << "the sheet closes";
}

void CatalogScreenTest::type(const std::shared_ptr<UITextField>& field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));
    // Deletes until the driver reports that nothing more was removed; the new text then replaces
    // the old instead of joining it.
    while (UITextInputDriver::deleteBackward(field)) {
    }
    UITextInputDriver::typeText(field, text);
}

namespace {
// Every controller presented from the controller or from one of its children, depth first.
void presentedFrom(const std::shared_ptr<UIViewController>& controller,
                   std::vector<std::shared_ptr<UIViewController>>& found) {
    if (!controller) return;
    for (const auto& child : controller->childViewControllers()) presentedFrom(child, found);
    // The presenter must be this very controller. One that merely reports a presentation made by
    // another is passed over, so the presented controller is listed under its real presenter.
    if (auto shown = controller->presentedViewController(); shown && shown->presentingViewController() == controller) {
        found.push_back(shown);
        presentedFrom(shown, found);
    }
}
}  // namespace

std::vector<std::shared_ptr<UIViewController>> CatalogScreenTest::presentedControllers() {
    std::vector<std::shared_ptr<UIViewController>> found;
    for (const auto& shown : UIApplication::sharedApplication().windowsFrontToBack()) {
        // A window without a root adds a null entry, which presentedFrom() ignores and the cast in
        // presented() turns into no match.
        found.push_back(shown->rootViewController());
        presentedFrom(shown->rootViewController(), found);
    }
    return found;
}


bool CatalogScreenTest::answerAlert(const std::string& action) {
    auto alert = screen::shownAlert();
    // An alert without a matching action gives false as well, and then nothing is settled.
    if (!alert || !UITouchDriver::tapAlertAction(alert, action)) return false;
    settle();
    return true;
}

std::shared_ptr<UIImage> CatalogScreenTest::photo(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Each pixel has FF in its top byte, a value rising with x in bits 16 to 23 and one rising
    // with y in the lowest byte. At width 100, x 50 gives 50 * 255 / 100 = 127. Width and height
    // must be above zero for the image to have content.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | ((x * 255 / width) << 16) | (y * 255 / height);
    // The counter gives each photo of a test its own file, so a later one does not overwrite an
    // earlier one.
    const auto path = home() / ("photo" + std::to_string(++photos_) + ".png");
    NSFileManager::createFileAtPath(path.string(),
                                    *UIImagePNGRepresentation(UIImage::imageWithPixels(width, height, 1, pixels)));
    return UIImage::imageWithContentsOfFile(path.string());
}

std::vector<std::string> CatalogScreenTest::filesIn(const std::string& folder) const {
    auto names = NSFileManager::contentsOfDirectoryAtPath((Container::documentDirectory() / folder).string());
    // Sorted because a directory listing has no order to rely on, and tests compare the names as a
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CatalogScreenTest::nameOf(const std::shared_ptr<UIImage>& image) {
    return image ? image->resourceName() : "";
}
