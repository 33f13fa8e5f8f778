#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITextField.h"
#include "platform/window/ScreenWindow.h"
#include "store/AppNotifications.h"
#include "tests/app/walker/AppWindowTest.h"

namespace {

// The application in its window with a picture in the folder the photo
// picker opens; every click goes in through SDL's event queue.
class ReceiptPhotoWalkTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        launchWithMarchTrips();
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        const auto pictures = home() / "Pictures";
        std::filesystem::create_directories(pictures);
        std::vector<std::uint32_t> pixels(64 * 48, 0xFF4080C0u);
        NSFileManager::createFileAtPath((pictures / "receipt.png").string(),
                                        *UIImagePNGRepresentation(UIImage::imageWithPixels(64, 48, 1, pixels)));
        UIImagePickerController::setInitialDirectory(pictures);
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }
    void TearDown() override {
        UIImagePickerController::setInitialDirectory({});
        AppWindowTest::TearDown();
    }

    std::shared_ptr<UIView> amountField() {
        return walker_->shown([](const UIView& view) {
            auto field = dynamic_cast<const UITextField*>(&view);
            return field && field->keyboardType() == UIKeyboardTypeDecimalPad;
        });
    }

    static std::vector<std::string> receiptFiles() {
        return NSFileManager::contentsOfDirectoryAtPath((Container::documentDirectory() / "ImageReceipt").string());
    }
};

// A person adds a trip by hand, gives it two expenses with receipt photos and
// then cancels the trip: nothing of it is stored, so neither photo stays.
TEST_F(ReceiptPhotoWalkTest, ANewTripCancelledTakesItsExpensesPhotosWithIt) {
    click(newTripButton(), "the tab bar's + button");
    click("Expenses");
    for (const char* amount : {"5", "12"}) {
        click(walker_->buttonCaptioned("Add an Expense"), "Add an Expense");
        click(amountField(), "the amount field");
        walker_->type(amount);
        click("Image receipt");
        click("Library");
        click("receipt.png");
        click("Choose");
        click("Done");
    }
    EXPECT_EQ(receiptFiles().size(), 2u) << "each photo is written when it is picked";
    click("Done");
    click("Cancel");
    EXPECT_EQ(walker_->shown("Add Trip"), nullptr) << "the trip editor closed";
    EXPECT_TRUE(receiptFiles().empty());
    EXPECT_EQ(TripDataDBInterface().getTripCount(), 3u) << "no trip was stored";
}

// "Choose a Photo" goes with Escape, as with its Cancel: the expense editor
// under it stays, without a photo.
TEST_F(ReceiptPhotoWalkTest, EscapeClosesChooseAPhoto) {
    click(newTripButton(), "the tab bar's + button");
    click("Expenses");
    click(walker_->buttonCaptioned("Add an Expense"), "Add an Expense");
    click("Image receipt");
    click("Library");
    ASSERT_NE(walker_->shown("Choose a Photo"), nullptr);
    screen::render("choose-a-photo");
    walker_->press(SDLK_ESCAPE);
    screen::settle(1);
    walker_->handle();
    EXPECT_EQ(walker_->shown("Choose a Photo"), nullptr) << "Escape closed the dialog";
    EXPECT_NE(amountField(), nullptr) << "the expense editor stays";
    EXPECT_TRUE(receiptFiles().empty());
    screen::render("after-escape");
}

}  // namespace
