#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/ImageFileDialogView.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/mail/MailOutbox.h"
#include "platform/net/AppConfiguration.h"
#include "platform/net/CloudConfiguration.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "store/DeviceModelInfo.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "tests/app/walker/WindowWalker.h"
#include "tests/platform/mail/ParsedMail.h"
#include "catalog/screens/MileageRateView.h"
#include "trips/places/OriginDestinationView.h"

namespace {

// What a person reads on the way through the application: plain words, never
// the names a developer gives things.
class PlainWordsWalkTest : public LayoutWindowApp {
protected:
    // The origin's address box of the origin and destination popup.
    std::shared_ptr<UIView> originAddress() {
        auto popup = walker_->shown([](const UIView& view) { return dynamic_cast<const OriginDestinationView*>(&view); });
        return popup ? std::dynamic_pointer_cast<OriginDestinationView>(popup)->outlets().originTextView.lock() : nullptr;
    }
    // Every text shown on the screen (labels, buttons, fields).
    static std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack())
            if (window && !window->isHidden())
                for (const auto& text : screen::texts(window)) texts.push_back(text);
        return texts;
    }
};

// Without road data a new trip's places are kept without a road distance; the
// warning says so in one sentence, and "How to set up" shows the steps.
TEST_P(PlainWordsWalkTest, WithoutRoadDataTheWarningOffersTheStepsToSetItUp) {
    click(newTripButton(), "the add-trip button");
    click("Address");
    click(originAddress(), "the origin's address");
    walker_->type("2 Elm St");
    click("Done");
    click("Save");
    auto warning = UIAlertController::frontmostAlert();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message(),
              "Road distances need road data, which this device does not have. The places are kept without a road "
              "distance.");
    screen::render("warning");
    click("How to set up");
    auto steps = UIAlertController::frontmostAlert();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(steps, warning);
    EXPECT_EQ(steps->title(), "Road Distances");
    // Where this run reads the map of the region; nothing to type in a terminal.
    for (const std::string& words : {std::string("OpenStreetMap"), AppConfiguration::defaultMapDataFile().string()})
        EXPECT_NE(steps->message().find(words), std::string::npos) << words;
    for (const std::string& words : {std::string("planetsplitter"), std::string("routing_data"),
                                     CloudConfiguration::file().string()})
        EXPECT_EQ(steps->message().find(words), std::string::npos) << words;
    screen::render("steps");
    click("Ok");
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
}

// The photo picker opens on the person's pictures folder, named as a person
// names it, lists the pictures only and shows the one selected before it is
// chosen.
TEST_P(PlainWordsWalkTest, ThePhotoPickerOpensOnThePicturesFolderAndShowsThePictureSelected) {
    const std::string realHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home().c_str(), 1);
    struct Back {
        std::string home;
        ~Back() {
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_PICTURES_DIR");
        }
    } back{realHome};
    const auto pictures = home() / "Photos of the car";
    std::filesystem::create_directories(pictures / "Older");
    std::vector<std::uint32_t> pixels(64 * 48, 0xFF4080C0u);
    NSFileManager::createFileAtPath((pictures / "van.png").string(),
                                    *UIImagePNGRepresentation(UIImage::imageWithPixels(64, 48, 1, pixels)));
    NSFileManager::createFileAtPath((pictures / "invoice.pdf").string(), Bytes{'%', 'P', 'D', 'F'});
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    UIImagePickerController::setInitialDirectory({});

    goTo("Settings");
    click("Mileage Settings");
    click("Vehicles");
    click(walker_->buttonCaptioned("Add a Vehicle"), "Add a Vehicle");
    click("Image");
    click("Library");
    auto picker = std::dynamic_pointer_cast<ImageFileDialogView>(
        walker_->shown([](const UIView& view) { return dynamic_cast<const ImageFileDialogView*>(&view) != nullptr; }));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->directory(), pictures);
    const auto texts = shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Home \u203A Photos of the car"), texts.end());
    for (const auto& text : texts) {
        EXPECT_EQ(text.find(home().string()), std::string::npos) << text;
        EXPECT_EQ(text.find("invoice.pdf"), std::string::npos) << text;
        EXPECT_NE(text, "..");
    }
    EXPECT_NE(walker_->shown("Older"), nullptr);
    click("van.png");
    ASSERT_FALSE(picker->preview()->isHidden());
    EXPECT_GT(WindowWalker::pixelsDrawnBy(picker->preview()), 1000) << "the picture selected is shown";
    EXPECT_NE(picker->window(), nullptr) << "still choosing";
    screen::render("picker");
    click("Choose");
    EXPECT_EQ(picker->window(), nullptr);
    EXPECT_NE(walker_->shown("Done"), nullptr) << "back in the vehicle editor";
    screen::render("chosen");
}

// The support mail names the system the application runs on, and what the
// person types into it starts on a line of its own.
TEST_P(PlainWordsWalkTest, TheSupportMailNamesTheSystemAndTakesTheWordsTypedOnALineOfTheirOwn) {
    goTo("Settings");
    click("Support");
    auto body = std::dynamic_pointer_cast<UITextView>(walker_->shown([](const UIView& view) {
        auto text = dynamic_cast<const UITextView*>(&view);
        return text && text->text().find("Device : ") != std::string::npos;
    }));
    ASSERT_NE(body, nullptr) << "no mail screen";
    const std::string system = DeviceModelInfo().getDeviceSystemName();
    EXPECT_NE(body->text().find(" System : " + system), std::string::npos) << body->text();
    EXPECT_EQ(body->text().find("iOS"), std::string::npos) << body->text();
    EXPECT_EQ(body->text().find(DeviceInfoProvider::host().systemVersion), std::string::npos) << "the kernel's release";
    walker_->click(body);
    walker_->type("The odometer jumps.");
    screen::render("typed");
    click("Send");
    const auto sent = MailOutbox::messages();
    ASSERT_EQ(sent.size(), 1u);
    auto mail = ParsedMail::read(sent[0]);
    ASSERT_TRUE(mail);
    // The machine the application runs on, in either layout.
    const std::string device = DeviceInfoProvider::host().modelName;
    EXPECT_EQ(device.find("iP"), std::string::npos) << device;
    // A one-part mail's text ends with a line break of the mail's own.
    if (mail->body.ends_with("\n")) mail->body.pop_back();
    EXPECT_EQ(mail->body, "\n\n\n\n\n\n Device : " + device + " \n System : " + system + "\nThe odometer jumps.");
}

// Distances are in miles, so the short-trip setting states its lengths in miles.
TEST_P(PlainWordsWalkTest, TheShortTripsSettingStatesItsLengthsInMiles) {
    goTo("Settings");
    click("Capture Short Trips");
    auto words = walker_->shown([](const UIView& view) {
        auto label = dynamic_cast<const UILabel*>(&view);
        return label && label->text().starts_with("Turn this on if you often drive short distances.");
    });
    ASSERT_NE(words, nullptr);
    const std::string text = std::static_pointer_cast<UILabel>(words)->text();
    EXPECT_NE(text.find("longer than 0.12 miles instead of 0.31 miles"), std::string::npos) << text;
    EXPECT_EQ(text.find("meters"), std::string::npos) << text;
    screen::render();
}

// The type picker shows each type by its picture: Personal's is the person the
// trip card shows for Personal, not a row of dots.
TEST_P(PlainWordsWalkTest, TheTypePickerShowsPersonalAsAPerson) {
    click(newTripButton(), "the add-trip button");
    click("Mileage category");
    auto picker = walker_->shown([](const UIView& view) { return dynamic_cast<const MileageRateView*>(&view) != nullptr; });
    ASSERT_NE(picker, nullptr);
    auto pictureOf = [&](long index) {
        auto button = std::dynamic_pointer_cast<UIButton>(picker->viewWithTag(200 + index));
        return button ? button->imageForState(UIControlStateNormal) : nullptr;
    };
    auto personal = pictureOf(1);
    auto person = UIImage::imageNamed("m_personal.png");
    ASSERT_NE(personal, nullptr);
    ASSERT_NE(person, nullptr);
    ASSERT_EQ(personal->size(), person->size());
    EXPECT_EQ(screen::differingPixels(*personal, *person), 0) << "Personal is drawn as the person";
    for (long other : {0, 2, 3}) {
        auto picture = pictureOf(other);
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(screen::differingPixels(*personal, *picture), 0) << "told apart from type " << other;
    }
    screen::render();
}

// A name with a car in it shows the car, in its colours: the colour emoji
// font takes the characters the text font lacks.
TEST_P(PlainWordsWalkTest, ACarInANameIsDrawnAsTheCar) {
    goTo("Settings");
    click("Mileage Settings");
    click("Vehicles");
    click(walker_->buttonCaptioned("Add a Vehicle"), "Add a Vehicle");
    click(walker_->shown([](const UIView& view) {
              auto field = dynamic_cast<const UITextField*>(&view);
              return field && field->placeholder() == "Enter name";
          }),
          "the name field");
    walker_->type("Van \U0001F697");
    click("Done");
    click("Done");
    screen::render();
    auto name = walker_->shown([](const UIView& view) {
        auto label = dynamic_cast<const UILabel*>(&view);
        return label && label->text().starts_with("Van") && label->text().ends_with("\U0001F697");
    });
    ASSERT_NE(name, nullptr) << "the list shows the new vehicle";
    // The car is red; the text around it is drawn in greys.
    auto picture = WindowWalker::screenImage();
    const CGRect frame = name->convertRect(name->bounds(), nullptr);
    long red = 0;
    for (int y = static_cast<int>(frame.origin.y); y < static_cast<int>(CGRectGetMaxY(frame)); ++y)
        for (int x = static_cast<int>(frame.origin.x); x < static_cast<int>(CGRectGetMaxX(frame)); ++x) {
            const auto pixel = picture->pixelAt(x, y);
            if (pixel.r > 170 && pixel.g < 110 && pixel.b < 110) ++red;
        }
    EXPECT_GT(red, 20) << "no car in its colours";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlainWordsWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
