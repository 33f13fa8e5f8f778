/*
 * Walks one new user from onboarding through sign-up to the tabs, then checks what that left in
 * the session, the analytics log and the database. A callback given to the root controller before
 * sign-in is held until the tabs exist, and it fetches the trip screen that the later steps hand
 * new trips to. The order matters: the purpose is tapped before the first Continue, and the path
 * of the user's record needs a current user.
 */
#include <gtest/gtest.h>

#include <memory>

#include "account/screens/LoginViewController.h"
#include "app/launch/AppScreens.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "store/TripDataEx.h"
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
    // Registered while nobody is signed in, so it has to wait. It captures locals by reference,
    // and they must outlive the sign-in that runs it.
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
    // One Continue for each page: the last tap falls on the final page and presents the login
    // screen over onboarding, not over the root controller.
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

    // The purpose chosen on the first page is recorded as the flow's analytics
    // event; the profile's type counters count the user's trips by type.
    int purposes = 0;
    for (const auto& event : FIRAnalytics::loggedEvents())
        if (event.name == "onboarding_purpose") {
            // Counted so that an event logged twice fails the check below; the position "2" is the
            // index of the item tapped on the first page, kept as text.
            ++purposes;
            EXPECT_EQ(event.parameters.at("category_name"), "welcome_small_business");
            EXPECT_EQ(event.parameters.at("position"), "2");
        }
    EXPECT_EQ(purposes, 1);
    const std::string record = "user_records/" + FIRAuth::auth().currentUser()->uid + "/";
    // A counter never written may come back as no value or as a JSON null; both mean zero trips
    // here.
    auto none = FIRDatabase::database().valueAtPath(record + "user_type_medical");
    EXPECT_TRUE(!none || none->is_null()) << "no trip yet";
    // The index is both the hours back and the expected count: the first trip starts 3600 s ago
    // and gives "1", the second 7200 s ago and gives "2".
    for (int i = 1; i <= 2; ++i) {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->trip_type_ = "ManualTrip";
        trip->tData_->mileageRate_ = "Medical";
        trip->tData_->startDate_ = NSDate::date().dateByAddingTimeInterval(-3600.0 * i);
        tripScreen->didTripAdded(trip);  // what the trip editor reports on Save
        screen::settle();
        auto counted = FIRDatabase::database().valueAtPath(record + "user_type_medical");
        // The counter is stored as text, and get<std::string>() would throw on another JSON type,
        // so the kind is asserted first.
        ASSERT_TRUE(counted && counted->is_string()) << i;
        EXPECT_EQ(counted->get<std::string>(), std::to_string(i));
    }

    // Once started, what asks later runs at once.
    app.rootController()->whenStarted([&] { ++started; });
    // Nothing settles between the call and this check, so the callback must have run inside
    // whenStarted.
    EXPECT_EQ(started, 2);
}

}  // namespace
