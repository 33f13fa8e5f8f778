#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/maps/MKDirections.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/net/NSURLSession.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/ZVDateTimeUtils.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tests/support/RoutingTown.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/places/FavoriteAddresses.h"
#include "trips/places/OriginDestinationView.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/SearchAddressView.h"

namespace {

// The application as `drivlo app` starts it, with a road database prepared as
// the README says and nothing scripted: the user corrects a trip's places.
class TripPlacesTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
        ASSERT_EQ(RoutingTown::prepare(home() / "roads"), "");
        setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
        setenv("DRIVLO_PLACE_NAMES", "", 1);  // the town's streets are all there is to find
    }
    void TearDown() override {
        LaunchTest::TearDown();
        unsetenv("DRIVLO_ROUTING_DATA");
        unsetenv("DRIVLO_PLACE_NAMES");
    }
    static void favourite(const std::string& name, const std::string& address, CLLocationCoordinate2D at) {
        auto place = std::make_shared<FavoriteAddressData>();
        place->name_ = name;
        place->address_ = address;
        place->latitude_ = Decimal::fromDouble(at.latitude);
        place->longitude_ = Decimal::fromDouble(at.longitude);
        FavoriteAddresses().add(place);
    }
    // Taps the side's search button, types and takes the first suggestion.
    static void search(const std::shared_ptr<OriginDestinationView>& popup, bool origin, const std::string& text) {
        screen::tap(origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), text);
        screen::settle();
        ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
    }
};

TEST_F(TripPlacesTest, ATripsPlacesSetThroughThePopupAreStoredWithTheRoadDistance) {
    signedUpUser();
    clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
    launch();
    ASSERT_NE(tabs(), nullptr);
    favourite("Harbour office", "2 Harbour Street, Testville", RoutingTown::B);
    favourite("Hill house", "1 Hill Road, Testville", RoutingTown::D);
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    trip->tData_->tripName_ = "Client visit";
    trip->tData_->mileageRate_ = "Business";
    trip->tData_->trip_type_ = "ManualTrip";
    trip->tData_->statusType_ = "Completed";
    trip->tData_->startDate_ = ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0);
    trip->tData_->endDate_ = trip->tData_->startDate_->dateByAddingTimeInterval(1800);
    trip->tData_->meters_ = Decimal(5000);
    std::make_shared<TripDataDBInterface>()->save(trip);

    ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
    screen::settle();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers()[1]);
    auto list = std::dynamic_pointer_cast<HistoryViewController>(navigation->viewControllers().front());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(UITouchDriver::tapRow(list->tableView_, NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    auto editor = screen::onScreen<TripDetailsView>().at(0);
    ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    screen::settle();
    auto popups = screen::onScreen<OriginDestinationView>();
    ASSERT_EQ(popups.size(), 1u);
    search(popups[0], true, "harbour");
    search(popups[0], false, "hill");
    screen::render("popup");
    screen::tap(popups[0]->outlets().saveButton.lock());
    auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(MKDirections::provider());
    ASSERT_NE(routino, nullptr) << "the application routes over the road database";
    routino->waitUntilIdle();
    screen::settle();
    ASSERT_TRUE(screen::onScreen<OriginDestinationView>().empty()) << "the popup closed with a distance";
    screen::render("editor");
    screen::tap(editor->doneBtn());
    screen::settle();

    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
    EXPECT_EQ(stored->originPlaceData_->address_, "2 Harbour Street, Testville");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "1 Hill Road, Testville");
    EXPECT_NEAR(stored->destinationPlaceData_->latitude_->doubleValue(), RoutingTown::D.latitude, 1e-9);
    using namespace RoutingTown;
    ASSERT_TRUE(stored->tData_->meters_);
    EXPECT_NEAR(stored->tData_->meters_->doubleValue(), metres(B, C) + metres(C, F) + metres(F, E) + metres(E, D), 6);
}

}  // namespace
