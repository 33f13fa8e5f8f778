/*
 * The tests present alerts, action sheets and the photo picker over a red screen, then find
 * buttons and rows by their text and tap the middle of each, so layout, drawing and hit-testing
 * are checked together. Alert handlers note their titles in a list shared by the fixture, and the
 * picker reports to a small delegate. Presenting and dismissing take time on the run loop, which
 * the tests advance by hand before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/ImageFileDialogView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/graphics/ImageTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A red screen in a window, to present the system's alerts, sheets and
// picker over, each of which must be drawn and take its taps by hit-testing.
class PresentedAlertsTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        // At scale 1 a point is a pixel, so positions in points can be used directly to read the
        // rendered image.
        UIScreen::mainScreen().setScale(1);
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        auto root = std::make_shared<UIViewController>();
        root->view()->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1));
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
    }
    // Set up in reverse: the window goes first, then the screen's settings, then what the base
    // fixture made.
    void TearDown() override {
        window_.reset();
        UIScreen::mainScreen().reset();
        DrivloTest::TearDown();
    }
    std::shared_ptr<UIAlertController> alert(UIAlertControllerStyle style, std::vector<std::string> titles) {
        auto made = UIAlertController::alertControllerWithTitle("Alert", "Do you want to remove this trip?", style);
        for (const auto& title : titles) {
            // The title alone picks the style: "Cancel" and "Delete" have their own, and other
            // titles get the default.
            auto kind = title == "Cancel" ? UIAlertActionStyleCancel
                        : title == "Delete" ? UIAlertActionStyleDestructive
                                            : UIAlertActionStyleDefault;
            // The handler captures the fixture and writes to its list, so it must not run after
            // the test has ended.
            made->addAction(UIAlertAction::actionWithTitle(title, kind, [this](const auto& action) {
                ran_.push_back(action->title());
            }));
        }
        return made;
    }
    void present(const std::shared_ptr<UIViewController>& controller) {
        window_->rootViewController()->presentViewController(controller, true, nullptr);
        // Presentation is animated; advancing the run loop lets it finish, so that views stand at
        // their final places before they are measured or tapped.
        RunLoop::main().advance(1);
    }
    // The middle of `view` on the screen.
    static CGPoint middle(const std::shared_ptr<UIView>& view) {
        // Converting to a null view gives window coordinates, which the taps then use as screen
        // positions.
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    }
    static RGBA8 pixelAt(CGPoint point) {
        // The whole screen is rendered anew on each call, so the pixel shows the state at that
        // moment. The point must lie inside the image, and fractions are cut off.
        auto image = ViewRenderer::renderScreenToImage();
        return image->pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    std::shared_ptr<UIWindow> window_;
    // Titles of the actions whose handlers ran, in that order. Tests that loop over cases clear it
    // at the start of each.
    std::vector<std::string> ran_;
};

TEST_F(PresentedAlertsTest, AnAlertIsDrawnOverItsDimmedPresenterAndItsButtonsAnswerTaps) {
    struct Case {
        std::vector<std::string> actions;
        bool sideBySide;
        std::vector<std::string> shownOrder;  // left to right, or top to bottom
    };
    // Two actions share a row with Cancel moved to the left although it was added second; three
    // are stacked in the order given.
    for (const Case& c : {Case{{"Delete", "Cancel"}, true, {"Cancel", "Delete"}},
                          Case{{"OK"}, false, {"OK"}},
                          Case{{"Keep", "Delete", "Cancel"}, false, {"Keep", "Delete", "Cancel"}}}) {
        SCOPED_TRACE(c.actions.front());
        ran_.clear();
        // Taken before the alert appears, to compare with the dimmed screen now and the restored
        // one at the end.
        const RGBA8 corner = pixelAt(CGPointMake(5, 5));
        auto shown = alert(UIAlertControllerStyleAlert, c.actions);
        present(shown);
        auto view = std::dynamic_pointer_cast<AlertSheetView>(shown->view());
        ASSERT_NE(view, nullptr);
        // The screen below is pure red, so dimming shows as a lower red channel.
        EXPECT_LT(pixelAt(CGPointMake(5, 5)).r, corner.r) << "the screen below is dimmed";
        const CGPoint boxMiddle = middle(view->box());
        // The screen is 390 by 844 points, so its middle is at 195, 422. The height is allowed
        // more play than the width.
        EXPECT_NEAR(boxMiddle.x, 195, 1);
        EXPECT_NEAR(boxMiddle.y, 422, 60);
        EXPECT_EQ(pixelAt(CGPointMake(boxMiddle.x, view->box()->frame().origin.y + 8)), (RGBA8{255, 255, 255, 255}))
            << "the box is drawn in white";

        std::vector<CGPoint> at;
        for (const auto& title : c.shownOrder) {
            auto button = view->buttonTitled(title);
            ASSERT_NE(button, nullptr) << title;
            at.push_back(middle(button));
        }
        // Each button is compared with the one before it. A single button gives nothing to
        // compare, so sideBySide has no effect in the "OK" case.
        for (std::size_t i = 1; i < at.size(); ++i) {
            if (c.sideBySide) {
                EXPECT_EQ(at[i].y, at[0].y);
                EXPECT_GT(at[i].x, at[i - 1].x);
            } else {
                EXPECT_EQ(at[i].x, at[0].x);
                EXPECT_GT(at[i].y, at[i - 1].y);
            }
        }
        const std::string chosen = c.shownOrder.back();
        // A null result would mean that the tap reached no view at all.
        ASSERT_NE(UITouchDriver::tapScreen(middle(view->buttonTitled(chosen))), nullptr);
        EXPECT_TRUE(ran_.empty()) << "the handler runs once the alert is gone";
        RunLoop::main().advance(1);
        EXPECT_EQ(ran_, std::vector<std::string>{chosen});
        EXPECT_EQ(window_->rootViewController()->presentedViewController(), nullptr);
        // The corner has its old colour again, so the dimming went away together with the alert.
        EXPECT_EQ(pixelAt(CGPointMake(5, 5)), corner);
    }
}

TEST_F(PresentedAlertsTest, AnActionSheetSitsAtTheBottomWithItsCancelApart) {
    auto sheet = alert(UIAlertControllerStyleActionSheet, {"Take Photo", "Library", "Cancel"});
    present(sheet);
    auto view = std::dynamic_pointer_cast<AlertSheetView>(sheet->view());
    ASSERT_NE(view, nullptr);
    auto cancel = view->buttonTitled("Cancel");
    auto library = view->buttonTitled("Library");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(library, nullptr);
    // Cancel must be outside the box that holds the other actions, not merely last in it.
    EXPECT_FALSE(cancel->isDescendantOfView(view->box())) << "Cancel has a box of its own";
    EXPECT_GT(middle(cancel).y, middle(library).y);
    // The screen is 844 points high, so the middle of Cancel must lie below 744.
    EXPECT_GT(middle(cancel).y, 844 - 100) << "at the bottom of the screen";
    EXPECT_GT(middle(library).y, middle(view->buttonTitled("Take Photo")).y);

    UITouchDriver::tapScreen(middle(cancel));
    RunLoop::main().advance(1);
    EXPECT_EQ(ran_, std::vector<std::string>{"Cancel"});
}

TEST_F(PresentedAlertsTest, EscapeIsTheCancelButtonAndReturnThePreferredOne) {
    struct Case {
        std::vector<std::string> actions;
        const char* preferred;
        UIAlertController::Key key;
        const char* runs;  // nullptr: the key is not taken
    };
    // Return needs a preferred action or a lone one: with Delete and Cancel and no preference it
    // is not taken. Escape needs a Cancel action, so a lone "OK" ignores it.
    const Case cases[] = {
        {{"Delete", "Cancel"}, nullptr, UIAlertController::Key::Escape, "Cancel"},
        {{"Delete", "Cancel"}, nullptr, UIAlertController::Key::Return, nullptr},
        {{"Delete", "Cancel"}, "Delete", UIAlertController::Key::Return, "Delete"},
        {{"OK"}, nullptr, UIAlertController::Key::Return, "OK"},
        {{"OK"}, nullptr, UIAlertController::Key::Escape, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actions.front()) + (c.key == UIAlertController::Key::Escape ? " Escape" : " Return"));
        ran_.clear();
        auto shown = alert(UIAlertControllerStyleAlert, c.actions);
        // The preferred action is looked up among the alert's own actions, so the very object that
        // was added is passed on.
        if (c.preferred)
            for (const auto& action : shown->actions())
                if (action->title() == c.preferred) shown->setPreferredAction(action);
        present(shown);
        ASSERT_EQ(UIAlertController::frontmostAlert(), shown);
        // The return value says whether the key was taken; the handler itself is checked only
        // after the run loop has moved on.
        EXPECT_EQ(UIAlertController::pressKey(c.key), c.runs != nullptr);
        RunLoop::main().advance(1);
        if (c.runs) {
            EXPECT_EQ(ran_, std::vector<std::string>{c.runs});
            EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
        } else {
            EXPECT_TRUE(ran_.empty());
            // An ignored key leaves the alert up, so it is closed through its last action.
            // Otherwise the next case would be presented over it.
            UITouchDriver::tapAlertAction(shown, c.actions.back());
            RunLoop::main().advance(1);
        }
    }
    // Each case has closed its alert by now, so there is nothing for the key to act on.
    EXPECT_FALSE(UIAlertController::pressKey(UIAlertController::Key::Escape)) << "no alert in front";
}

// The machine's photo picker: a folder's subfolders and pictures, a picture
// decoded and handed to the delegate, a broken one refused with the reason.
class PickerDelegate : public UIImagePickerControllerDelegate {
public:
    void didFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                       const UIImagePickerMediaInfo& info) override {
        picked.push_back(info.originalImage);
        // The delegate dismisses the picker itself, both here and on cancel; the test makes no
        // dismiss call of its own.
        picker->dismissViewControllerAnimated(true, nullptr);
    }
    void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) override {
        ++cancels;
        picker->dismissViewControllerAnimated(true, nullptr);
    }
    // Kept across both pickers in the test, so the size also shows that one choice was handed on
    // just once.
    std::vector<std::shared_ptr<UIImage>> picked;
    int cancels = 0;
};

TEST_F(PresentedAlertsTest, ThePhotoPickerListsAFoldersPicturesAndHandsOnTheOneChosen) {
    // The case's folder is the person's home, which the picker names "Home".
    const std::string realHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The last argument overwrites a value that is already set. The variable belongs to the whole
    // process, so it has to be put back for later tests.
    setenv("HOME", home().c_str(), 1);
    // A failed ASSERT returns from the test at once; the destructor puts HOME back on that path
    // too.
    struct HomeBack {
        std::string home;
        ~HomeBack() { setenv("HOME", home.c_str(), 1); }
    } homeBack{realHome};
    const auto folder = home() / "Pictures";
    std::filesystem::create_directories(folder / "Trips");
    ASSERT_TRUE(NSFileManager::createFileAtPath((folder / "car.png").string(),
                                                encodePngRGBA(4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 200))));
    // The extension is enough for the file to be listed, while its three bytes are no picture, so
    // the failure comes only when it is opened.
    ASSERT_TRUE(NSFileManager::createFileAtPath((folder / "broken.jpg").string(), Bytes{'n', 'o', 't'}));
    ASSERT_TRUE(NSFileManager::createFileAtPath((folder / "notes.txt").string(), Bytes{'a'}));
    // Its extension is that of a picture, so only the leading dot can be the reason for leaving it
    // out.
    ASSERT_TRUE(NSFileManager::createFileAtPath((folder / ".hidden.png").string(), Bytes{'a'}));
    // A static setting, made before the picker is created so that it opens in this folder.
    UIImagePickerController::setInitialDirectory(folder);

    auto delegate = std::make_shared<PickerDelegate>();
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setDelegate(delegate);
    present(picker);
    auto page = std::dynamic_pointer_cast<ImageFileDialogView>(picker->view());
    ASSERT_NE(page, nullptr);
    // This point would be red if the picker left the lower part of the screen uncovered.
    EXPECT_EQ(pixelAt(CGPointMake(195, 700)), (RGBA8{255, 255, 255, 255})) << "the page covers the screen";
    EXPECT_EQ(page->location(), "Home \u203A Pictures");
    // The row with the arrow leads to the parent folder and carries that folder's name.
    for (const char* shown : {"\u2039 Home", "Trips", "broken.jpg", "car.png"}) EXPECT_NE(page->row(shown), nullptr) << shown;
    for (const char* left : {"notes.txt", ".hidden.png"}) EXPECT_EQ(page->row(left), nullptr) << left;
    EXPECT_GT(middle(page->row("car.png")).y, middle(page->row("Trips")).y) << "folders first";

    UITouchDriver::tapScreen(middle(page->row("Trips")));
    // The folder changes within the tap itself; the run loop need not be advanced first.
    EXPECT_EQ(page->directory(), folder / "Trips");
    EXPECT_EQ(page->location(), "Home \u203A Pictures \u203A Trips");
    // Rows are looked up again after each move, because the list now belongs to another folder.
    UITouchDriver::tapScreen(middle(page->row("\u2039 Pictures")));
    EXPECT_EQ(page->directory(), folder);

    UITouchDriver::tapScreen(middle(page->row("broken.jpg")));
    // The message must name the file, and with no picture selected there is no preview and nothing
    // to choose.
    EXPECT_NE(page->problem().find("broken.jpg"), std::string::npos) << page->problem();
    EXPECT_TRUE(page->preview()->isHidden());
    EXPECT_FALSE(page->chooseButton()->isEnabled());

    // A picture is selected and shown first; Choose hands it on.
    UITouchDriver::tapScreen(middle(page->row("car.png")));
    EXPECT_TRUE(delegate->picked.empty());
    // Selecting a good picture clears the message left by the broken one.
    EXPECT_EQ(page->problem(), "");
    ASSERT_FALSE(page->preview()->isHidden());
    ASSERT_NE(page->preview()->image(), nullptr);
    // The width of 4 matches the encoded file, so the preview holds the decoded picture and not a
    // placeholder.
    EXPECT_EQ(page->preview()->image()->pixelWidth(), 4);
    // The row is converted to the page's coordinates before its rectangle is compared with the
    // preview's frame.
    EXPECT_FALSE(CGRectIntersectsRect(page->preview()->frame(), page->row("car.png")->convertRect(
                                                                     page->row("car.png")->bounds(), page)))
        << "the preview leaves the list in sight";
    UITouchDriver::tapScreen(middle(page->chooseButton()));
    // The delegate is called during the tap, unlike an alert's handler, which waits until the
    // alert has gone.
    ASSERT_EQ(delegate->picked.size(), 1u);
    ASSERT_NE(delegate->picked[0], nullptr);
    EXPECT_EQ(delegate->picked[0]->pixelWidth(), 4);
    // Only the dismissal the delegate asked for needs time to finish.
    RunLoop::main().advance(1);
    EXPECT_EQ(window_->rootViewController()->presentedViewController(), nullptr);

    // A second picker with the same delegate tests the way out without a choice, and its cancel
    // button must report exactly once.
    auto again = std::make_shared<UIImagePickerController>();
    again->setDelegate(delegate);
    present(again);
    UITouchDriver::tapScreen(middle(std::dynamic_pointer_cast<ImageFileDialogView>(again->view())->cancelButton()));
    EXPECT_EQ(delegate->cancels, 1);
}

}  // namespace
