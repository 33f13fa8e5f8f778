#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/maps/MKDirections.h"
#include "platform/maps/PlaceNamesLoader.h"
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
#include "tests/support/RoadDatabase.h"
#include "tests/support/RoutingTown.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/places/FavoriteAddresses.h"
#include "trips/places/OriginDestinationView.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/SearchAddressView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// The application as `drivlo app` starts it, with a road database prepared as
// the README says and nothing scripted: the user sets a trip's places through
// the origin and destination popup.
class TripPlacesTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
        setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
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
    // The editor's origin and destination popup.
    static std::shared_ptr<OriginDestinationView> openPlaces(const std::shared_ptr<TripDetailsView>& editor) {
        EXPECT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 1)));
        screen::settle();
        auto popups = screen::onScreen<OriginDestinationView>();
        return popups.size() == 1 ? popups[0] : nullptr;
    }
    // Taps the side's search button, types and takes the suggestion "title | subtitle".
    static void search(const std::shared_ptr<OriginDestinationView>& popup, bool origin, const std::string& typed,
                       const std::string& title, const std::string& subtitle) {
        screen::tap(origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        screen::settle();
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), typed);
        PlaceNamesLoader::shared()->waitUntilIdle();  // the towns, read on a thread of their own
        screen::settle();
        const auto& found = view->completerResults();
        const auto row = std::find_if(found.begin(), found.end(), [&](const MKLocalSearchCompletion& suggestion) {
            return suggestion.title == title && suggestion.subtitle == subtitle;
        });
        ASSERT_NE(row, found.end()) << title << ", " << subtitle << " is not offered for \"" << typed << "\"";
        screen::render(origin ? "origin-search" : "destination-search");
        ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(row - found.begin(), 0)));
        screen::settle();
    }
    // Saves the popup, whose Save asks the road database for the distance, then the editor.
    static void save(const std::shared_ptr<OriginDestinationView>& popup, const std::shared_ptr<TripDetailsView>& editor) {
        screen::render("popup");
        screen::tap(popup->outlets().saveButton.lock());
        auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(MKDirections::provider());
        ASSERT_NE(routino, nullptr) << "the application routes over the road database";
        routino->waitUntilIdle();
        screen::settle();
        ASSERT_TRUE(screen::onScreen<OriginDestinationView>().empty()) << "the popup closed with a distance";
        screen::render("editor");
        screen::tap(editor->doneBtn());
        screen::settle();
    }
};

TEST_F(TripPlacesTest, ATripsPlacesSetThroughThePopupAreStoredWithTheRoadDistance) {
    ASSERT_EQ(RoutingTown::prepare(home() / "roads"), "");
    setenv("DRIVLO_PLACE_NAMES", "", 1);  // the town's streets are all there is to find
    signedUpUser();
    clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
    launch();
    ASSERT_NE(tabs(), nullptr);
    favourite("Harbour office", "2 Harbour Street, Testville", RoutingTown::B);
    favourite("Hill house", "1 Hill Road, Testville", RoutingTown::D);
    storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0), "Client visit", "5000");

    ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
    screen::settle();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers()[1]);
    auto list = std::dynamic_pointer_cast<HistoryViewController>(navigation->viewControllers().front());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(UITouchDriver::tapRow(list->tableView_, NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    auto editor = screen::onScreen<TripDetailsView>().at(0);
    auto popup = openPlaces(editor);
    ASSERT_NE(popup, nullptr);
    search(popup, true, "harbour", "2 Harbour Street", "Testville");
    search(popup, false, "hill", "1 Hill Road", "Testville");
    save(popup, editor);

    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
    EXPECT_EQ(stored->originPlaceData_->address_, "2 Harbour Street, Testville");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "1 Hill Road, Testville");
    EXPECT_NEAR(stored->destinationPlaceData_->latitude_->doubleValue(), RoutingTown::D.latitude, 1e-9);
    using namespace RoutingTown;
    ASSERT_TRUE(stored->tData_->meters_);
    EXPECT_NEAR(stored->tData_->meters_->doubleValue(), metres(B, C) + metres(C, F) + metres(F, E) + metres(E, D), 6);
}

// Roads from a small hand-made extract of Istria (tests/data/istria.osm) and
// the towns there as the place-name data has them (tests/data/istria-towns):
// a person adds a trip from Pula to Rovinj by searching the towns by name.
TEST_F(TripPlacesTest, ANewTripsTownsFoundByNameAreStoredWithTheRoadDistance) {
    ASSERT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), home() / "roads"), "");
    setenv("DRIVLO_PLACE_NAMES", RoadDatabase::testData("istria-towns").c_str(), 1);
    signedUpUser();
    clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
    launch();
    ASSERT_NE(tabs(), nullptr);
    auto home = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(0));
    auto trips = std::dynamic_pointer_cast<TripViewCtrl>(home->viewControllers().front());
    ASSERT_NE(trips, nullptr);
    ASSERT_NE(trips->tabbarAddBtn(), nullptr) << "the tab bar's + button";
    screen::tap(trips->tabbarAddBtn());
    screen::settle();
    auto editor = screen::onScreen<TripDetailsView>().at(0);
    auto popup = openPlaces(editor);
    ASSERT_NE(popup, nullptr);
    search(popup, true, "pula", "Pula", "Istria");
    search(popup, false, "Rovi", "Rovinj", "Istria");
    save(popup, editor);

    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
    EXPECT_EQ(stored->originPlaceData_->address_, "Pula, Istria");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "Rovinj, Istria");
    EXPECT_NEAR(stored->originPlaceData_->latitude_->doubleValue(), 44.86833, 1e-9);
    EXPECT_NEAR(stored->destinationPlaceData_->longitude_->doubleValue(), 13.63457, 1e-9);
    // The road north through Vodnjan and Bale, not the side road to Fazana.
    const double road = RoadDatabase::lengthOfWays(RoadDatabase::testData("istria.osm"), {101, 102, 103});
    ASSERT_GT(road, 30000);
    ASSERT_TRUE(stored->tData_->meters_);
    EXPECT_NEAR(stored->tData_->meters_->doubleValue(), road, road * 0.003);

    // The list of trips shows both towns and the distance in miles.
    ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
    screen::settle();
    auto list = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(1));
    screen::render("history");  // lays the cards out
    const auto shown = screen::texts(list->view());
    for (const char* text : {"Pula, Istria", "Rovinj, Istria", "20.7"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
}

}  // namespace
