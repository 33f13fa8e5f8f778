#include <gtest/gtest.h>

#include <memory>

#include "account/screens/LoginViewController.h"
#include "app/launch/AppScreens.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "tests/app/launch/LaunchFixture.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// A first run as a person lives it in the window: every step a tap or a
// keystroke, from the first onboarding page to the tab bar.
TEST_F(LaunchTest, OnAFirstRunAPersonTapsThroughOnboardingAndSignsUpAndWhatWaitsForTheTabsFollows) {
    auto& app = launch();
    int started = 0;
    std::shared_ptr<TripViewCtrl> tripScreen;
    app.rootController()->whenStarted([&] {
        ++started;
        tripScreen = AppScreens::tripScreenOf(*app.rootController());
    });
    EXPECT_EQ(started, 0) << "nobody signed in yet";

    auto onboarding = std::dynamic_pointer_cast<OnboardingViewController>(app.rootController()->presentedViewController());
    ASSERT_TRUE(onboarding);
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(onboarding->controllers_.front());
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(UITouchDriver::tapItem(welcome->collectionView_, NSIndexPath::indexPathForItem(2, 0)));
    screen::settle();
    for (std::size_t page = 0; page < onboarding->controllers_.size(); ++page) {
        screen::tap(onboarding->nextButton_);
        screen::settle();
    }
    auto login = std::dynamic_pointer_cast<LoginViewController>(onboarding->presentedViewController());
    ASSERT_TRUE(login) << "the last Continue opens the sign-up";
    screen::type(login->nameTextField_.lock(), "Pat Lee");
    screen::type(login->emailTextField_.lock(), "pat@example.com");
    screen::type(login->passwordTextField_.lock(), "Mileage-2024");
    login->passwordTextField_.lock()->resignFirstResponder();
    screen::render("sign-up");
    screen::tap(login->loginButton_.lock());
    screen::settle(3);

    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(app.rootController()->presentedViewController(), nullptr) << "onboarding has closed";
    ASSERT_NE(tabs(), nullptr);
    EXPECT_EQ(started, 1);
    ASSERT_NE(tripScreen, nullptr) << "the drive can go through the tab's trip screen";
    EXPECT_TRUE(tripScreen->isViewLoaded());
    screen::render("tabs");

    // Once started, what asks later runs at once.
    app.rootController()->whenStarted([&] { ++started; });
    EXPECT_EQ(started, 2);
}

}  // namespace
