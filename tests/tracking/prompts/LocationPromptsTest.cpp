/*
 * Drives two permission prompts in a test window. The location alert reports to its delegate and
 * leaves the window once the authorization status is decided; the background refresh overlay opens
 * the settings and closes by its own button. The shared location service plays the part of the
 * system: a test changes its status or scripts its answer, lets the screen settle, then looks at
 * the delegate's count and at whether the view still has a window.
 */
#include <gtest/gtest.h>

#include "platform/location/LocationService.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/graphics/Bundle.h"
#include "tests/support/ScreenKit.h"
#include "tracking/prompts/EnableBackgroundServiceView.h"
#include "tracking/prompts/LocationAlertView.h"

namespace {

struct Decisions : LocationAlertDelegate {
    void didLocationAlertTapped() override { ++count; }
    int count = 0;
};

class LocationPromptsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Bundle::setDrawsMissingImages(true);
        // The service is shared by the whole process, so it is reset before and after each test; a
        // status left behind would otherwise decide the next alert.
        LocationService::shared().reset();
        LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
    }
    void TearDown() override {
        LocationService::shared().reset();
        ScreenTest::TearDown();
    }
    std::shared_ptr<LocationAlertView> showAlert() {
        auto alert = LocationAlertView::create(window()->bounds());
        // The delegate is set before the alert goes on screen, so a decision made at any later
        // point is counted.
        alert->setDelegate_(decisions_);
        window()->addSubview(alert);
        alert->openInAnimation();
        screen::settle();
        return alert;
    }
    // The same object serves each alert a test opens, so a test with several alerts has to zero
    // the count between them.
    std::shared_ptr<Decisions> decisions_ = std::make_shared<Decisions>();
};

TEST_F(LocationPromptsTest, TheLocationAlertClosesOnADecisionAndKeepsAskingOtherwise) {
    struct Case {
        const char* name;
        CLAuthorizationStatus status;
        bool decided;
    };
    for (const Case& c : {Case{"always", kCLAuthorizationStatusAuthorizedAlways, true},
                          Case{"while in use", kCLAuthorizationStatusAuthorizedWhenInUse, true},
                          Case{"denied", kCLAuthorizationStatusDenied, true},
                          Case{"restricted", kCLAuthorizationStatusRestricted, false},
                          Case{"not determined", kCLAuthorizationStatusNotDetermined, false}}) {
        SCOPED_TRACE(c.name);
        // Back to undecided before the alert opens. Without this the "while in use" case would
        // open with the "always" status left by the case before it.
        LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
        decisions_->count = 0;
        auto alert = showAlert();
        LocationService::shared().setAuthorizationStatus(c.status);
        screen::settle();
        EXPECT_EQ(decisions_->count, c.decided ? 1 : 0);
        // A view that has left the screen has no window. Restricted counts as no decision, so that
        // alert stays up.
        EXPECT_EQ(alert->window() != nullptr, !c.decided);
        EXPECT_EQ(alert->bgView()->superview(), alert) << "the panel stays in the view";
        // Undecided alerts are still on screen here; left there, they would react to the next
        // case's status and add to the shared count.
        alert->removeFromSuperview();
    }
}

TEST_F(LocationPromptsTest, TheEnableButtonAsksTheSystemAndTheAnswerClosesTheAlert) {
    // Scripts what the system will answer; nothing changes until the button makes the request.
    LocationService::shared().setAuthorizationRequestAnswer(kCLAuthorizationStatusAuthorizedAlways);
    int asked = 0;
    LocationService::shared().setAuthorizationRequestObserver([&asked] { ++asked; });
    auto alert = showAlert();
    screen::render("asking");
    UITouchDriver::tapView(alert->locationEnableBtn());
    screen::settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(LocationService::shared().authorizationStatus(), kCLAuthorizationStatusAuthorizedAlways);
    // The answer reaches the alert as a status change, and one tap must give one report.
    EXPECT_EQ(decisions_->count, 1);
    EXPECT_EQ(alert->window(), nullptr);
}

TEST_F(LocationPromptsTest, TheBackgroundRefreshOverlaySendsTheUserToTheSettingsAndCloses) {
    auto overlay = EnableBackgroundServiceView::create(window()->bounds());
    window()->addSubview(overlay);
    screen::settle();
    screen::render();
    UITouchDriver::tapView(overlay->settingsButton());
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs(), std::vector<std::string>{UIApplicationOpenSettingsURLString});
    EXPECT_EQ(overlay->window(), window()) << "the overlay stays while the user is in the settings";
    UITouchDriver::tapView(overlay->closeButton());
    screen::settle();
    EXPECT_EQ(overlay->window(), nullptr);
}

}  // namespace
