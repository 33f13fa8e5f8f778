/*
 * Drives the launched application through its own controls to add one trip, then checks what was
 * stored and what the trip list shows. The fixture puts the road database and place names into
 * environment variables, so this has to be done before the test body launches the application.
 * From there control runs from the add button to the editor, its places popup, two town searches,
 * and the two saves, popup first and editor second. Place names load on another thread and the
 * route is worked out asynchronously, so the test waits for each to go idle and then settles the
 * screen before reading results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/maps/MKDirections.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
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
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/places/OriginDestinationView.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/SearchAddressView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// The application as `drivlo app` starts it, with a road database prepared
// from a small extract of Istria exactly as the README says, and the towns of
// the place-name data there (tests/data/istria-towns, as the data has them):
// a person adds a trip from Pula to Rovinj by searching the towns by name.
class TownTripTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // The skip returns from SetUp at once, so neither the database is built nor the test body
        // run; TearDown still runs, and unsetting a variable that was never set does no harm.
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
        // An empty string means success; any other text is printed by the failed assertion.
        ASSERT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), home() / "roads"), "");
        // The final 1 replaces a value inherited from the shell. setenv copies the text, so the
        // temporary path string may die after the call.
        setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
        setenv("DRIVLO_PLACE_NAMES", RoadDatabase::testData("istria-towns").c_str(), 1);
    }
    void TearDown() override {
        LaunchTest::TearDown();
        // The environment belongs to the whole process, so values left here would reach later
        // tests.
        unsetenv("DRIVLO_ROUTING_DATA");
        unsetenv("DRIVLO_PLACE_NAMES");
    }
    // Taps the side's search button, types the town and takes the suggestion
    // "town | region".
    static void searchTown(const std::shared_ptr<OriginDestinationView>& popup, bool origin, const std::string& typed,
                           const std::string& town, const std::string& region) {
        screen::tap(origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        screen::settle();
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), typed);
        PlaceNamesLoader::shared()->waitUntilIdle();  // the towns, read on a thread of their own
        screen::settle();
        const auto& found = view->completerResults();
        // Title and region must both match, so a town of the same name in another region is not
        // taken.
        const auto row = std::find_if(found.begin(), found.end(), [&](const MKLocalSearchCompletion& suggestion) {
            return suggestion.title == town && suggestion.subtitle == region;
        });
        ASSERT_NE(row, found.end()) << town << ", " << region << " is not offered for \"" << typed << "\"";
        screen::render(origin ? "origin-search" : "destination-search");
        // The position in the results serves as the table row: a match in third place gives row 2
        // of section 0.
        ASSERT_TRUE(
            UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(row - found.begin(), 0)));
        screen::settle();
    }
};

TEST_F(TownTripTest, ANewTripsTownsFoundByNameAreStoredWithTheRoadDistance) {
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
    // With no editor on screen, at(0) throws and the test fails here.
    auto editor = screen::onScreen<TripDetailsView>().at(0);
    ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    screen::settle();
    auto popups = screen::onScreen<OriginDestinationView>();
    ASSERT_EQ(popups.size(), 1u);
    // Lower-case "pula" and the partial "Rovi" also exercise matching that ignores case and
    // completes a name.
    searchTown(popups[0], true, "pula", "Pula", "Istria");
    searchTown(popups[0], false, "Rovi", "Rovinj", "Istria");
    screen::render("popup");
    screen::tap(popups[0]->outlets().saveButton.lock());
    auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(MKDirections::provider());
    ASSERT_NE(routino, nullptr) << "the application routes over the road database";
    // Save needs the route's length, so the popup can be expected closed only after the provider
    // is idle and the screen has settled.
    routino->waitUntilIdle();
    screen::settle();
    ASSERT_TRUE(screen::onScreen<OriginDestinationView>().empty()) << "the popup closed with a distance";
    screen::render("editor");
    screen::tap(editor->doneBtn());
    screen::settle();

    auto stored = TripDataDBInterface().getLastTrip();
    ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
    EXPECT_EQ(stored->originPlaceData_->address_, "Pula, Istria");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "Rovinj, Istria");
    EXPECT_NEAR(stored->originPlaceData_->latitude_->doubleValue(), 44.86833, 1e-9);
    EXPECT_NEAR(stored->destinationPlaceData_->longitude_->doubleValue(), 13.63457, 1e-9);
    // The road north through Vodnjan and Bale, not the side road to Fazana.
    const double road = RoadDatabase::lengthOfWays(RoadDatabase::testData("istria.osm"), {101, 102, 103});
    // Guards the expected value itself, since the tolerance below is a share of it.
    ASSERT_GT(road, 30000);
    ASSERT_TRUE(stored->tData_->meters_);
    // Allows 0.3 percent either way, about 100 m on a road of some 33.3 km.
    EXPECT_NEAR(stored->tData_->meters_->doubleValue(), road, road * 0.003);

    // The list of trips shows both towns and the distance in miles.
    ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
    screen::settle();
    auto list = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(1));
    screen::render("history");  // lays the cards out
    const auto shown = screen::texts(list->view());
    // Each text must equal a whole shown text; 20.7 miles is about 33,313 m, at 1609.344 m a mile.
    for (const char* text : {"Pula, Istria", "Rovinj, Istria", "20.7"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
}

}  // namespace
