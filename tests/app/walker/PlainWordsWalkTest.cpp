#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/UIAlertController.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "tests/app/walker/WindowWalker.h"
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
    for (const char* words : {"OpenStreetMap", "planetsplitter", "routing_data", "~/.config/drivlo/cloud.json"})
        EXPECT_NE(steps->message().find(words), std::string::npos) << words;
    screen::render("steps");
    click("Ok");
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlainWordsWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
