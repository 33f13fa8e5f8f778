#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/maps/MKDirections.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/MapRoadData.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/net/NSURLSession.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/SearchGlyphView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/PlaceData.h"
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

// The application as `drivlo app` starts it, nothing scripted: the user sets
// a trip's places through the origin and destination popup.
class PlacesPopupTest : public LaunchTest {
protected:
    void TearDown() override {
        LaunchTest::TearDown();
        unsetenv("DRIVLO_ROUTING_DATA");
        unsetenv("DRIVLO_PLACE_NAMES");
        unsetenv("DRIVLO_MAP_DATA");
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
        // The field shows the magnifier before the text, as every search bar does.
        const auto field = view->searchBar()->searchTextField();
        const auto glyph = std::dynamic_pointer_cast<SearchGlyphView>(field->leftView());
        ASSERT_NE(glyph, nullptr) << "the search field has no magnifier";
        EXPECT_EQ(field->leftViewMode(), UITextFieldViewModeAlways);
        EXPECT_EQ(glyph->window(), field->window());
        UITextInputDriver::typeText(field, typed);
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
    // Draws the window once the road map's tiles it asks for are drawn, when there is a road map.
    static void renderWithRoads(const std::string& name) {
        screen::render();
        if (auto roads = RoadMapSource::shared()) {
            roads->waitUntilIdle();
            screen::settle();
            roads->waitUntilIdle();
            screen::settle();
        }
        screen::render(name);
    }
    // Whether the map draws the road from near Bale to Barbariga of the tests'
    // extract (a secondary road's yellow, not the ground) at its middle.
    static bool showsBarbarigaRoad(const std::shared_ptr<GMSMapView>& map) {
        const CGPoint onRoad = map->pointForCoordinate({(45.00500 + 44.98000) / 2, (13.76500 + 13.75000) / 2});
        ViewRenderer::renderViewToImage(map, 1);  // asks for the tiles drawn a pixel a point
        RoadMapSource::shared()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        const RGBA8 pixel = ViewRenderer::renderViewToImage(map, 1)->pixelAt(int(onRoad.x), int(onRoad.y));
        return pixel.r > 200 && pixel.b < 200;
    }
    // Saves the popup, whose Save asks the road database for the distance, then the editor.
    static void save(const std::shared_ptr<OriginDestinationView>& popup, const std::shared_ptr<TripDetailsView>& editor) {
        renderWithRoads("popup");
        screen::tap(popup->outlets().saveButton.lock());
        auto provider = MKDirections::provider();
        if (auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(provider)) routino->waitUntilIdle();
        else if (auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(provider)) fromMap->waitUntilIdle();
        else FAIL() << "the application routes over no road database";
        screen::settle();
        ASSERT_TRUE(screen::onScreen<OriginDestinationView>().empty()) << "the popup closed with a distance";
        screen::render("editor");
        screen::tap(editor->doneBtn());
        screen::settle();
    }
    // Starts the application over the tests' extract of Istria and its towns.
    void launchOverIstria() {
        setenv("DRIVLO_PLACE_NAMES", RoadDatabase::testData("istria-towns").c_str(), 1);
        setenv("DRIVLO_MAP_DATA", RoadDatabase::testData("istria.osm").c_str(), 1);
        signedUpUser();
        clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
        launch();
    }
    // The last trip stored goes from Pula to Rovinj (the places named so), as
    // long as the road north through Vodnjan and Bale, not the side road to Fazana.
    static void expectPulaToRovinjByRoad(const std::string& from = "Pula, Istria",
                                         const std::string& to = "Rovinj, Istria") {
        auto stored = TripDataDBInterface().getLastTrip();
        ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
        EXPECT_EQ(stored->originPlaceData_->address_, from);
        EXPECT_EQ(stored->destinationPlaceData_->address_, to);
        EXPECT_NEAR(stored->originPlaceData_->latitude_->doubleValue(), 44.86833, 1e-9);
        EXPECT_NEAR(stored->destinationPlaceData_->longitude_->doubleValue(), 13.63457, 1e-9);
        const double road = RoadDatabase::lengthOfWays(RoadDatabase::testData("istria.osm"), {101, 102, 103});
        ASSERT_GT(road, 30000);
        ASSERT_TRUE(stored->tData_->meters_);
        EXPECT_NEAR(stored->tData_->meters_->doubleValue(), road, road * 0.003);
    }
    // A new trip's editor and its origin and destination popup.
    void openNewTripsPlaces(std::shared_ptr<TripDetailsView>& editor, std::shared_ptr<OriginDestinationView>& popup) {
        editor = addTrip();
        ASSERT_NE(editor, nullptr);
        popup = openPlaces(editor);
        ASSERT_NE(popup, nullptr);
    }
    // The same, the places set to Pula and Rovinj by searching the towns by name.
    void newTripFromPulaToRovinj(std::shared_ptr<TripDetailsView>& editor,
                                 std::shared_ptr<OriginDestinationView>& popup) {
        ASSERT_NO_FATAL_FAILURE(openNewTripsPlaces(editor, popup));
        ASSERT_NO_FATAL_FAILURE(search(popup, true, "pula", "Pula", "Istria"));
        ASSERT_NO_FATAL_FAILURE(search(popup, false, "Rovi", "Rovinj", "Istria"));
    }
    // The trip screen's + button: a new trip's editor.
    std::shared_ptr<TripDetailsView> addTrip() {
        auto home = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(0));
        auto trips = std::dynamic_pointer_cast<TripViewCtrl>(home->viewControllers().front());
        EXPECT_NE(trips, nullptr);
        EXPECT_NE(trips->tabbarAddBtn(), nullptr) << "the tab bar's + button";
        screen::tap(trips->tabbarAddBtn());
        screen::settle();
        auto editors = screen::onScreen<TripDetailsView>();
        return editors.size() == 1 ? editors[0] : nullptr;
    }
};

// With a road database prepared as the README says.
class TripPlacesTest : public PlacesPopupTest {
protected:
    void SetUp() override {
        PlacesPopupTest::SetUp();
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
        setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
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
// The same extract draws the roads on the maps.
TEST_F(TripPlacesTest, ANewTripsTownsFoundByNameAreStoredWithTheRoadDistanceOverMapsOfTheSameRoads) {
    ASSERT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), home() / "roads"), "");
    launchOverIstria();
    ASSERT_NE(tabs(), nullptr);
    std::shared_ptr<TripDetailsView> editor;
    std::shared_ptr<OriginDestinationView> popup;
    ASSERT_NO_FATAL_FAILURE(newTripFromPulaToRovinj(editor, popup));
    ASSERT_NE(RoadMapSource::shared(), nullptr) << "the application draws the extract's roads";
    std::shared_ptr<GMSMapView> popupMap;
    for (const auto& map : screen::onScreen<GMSMapView>())
        for (auto view = map->superview(); view; view = view->superview())
            if (view == popup) popupMap = map;
    ASSERT_NE(popupMap, nullptr);
    save(popup, editor);
    // The popup's map showed the road to Barbariga, away from the route.
    EXPECT_TRUE(showsBarbarigaRoad(popupMap));

    expectPulaToRovinjByRoad();

    // The Home card's map: the trip's route over the roads.
    renderWithRoads("home");
    auto homeMaps = screen::onScreen<GMSMapView>();
    ASSERT_EQ(homeMaps.size(), 1u);
    EXPECT_TRUE(showsBarbarigaRoad(homeMaps[0]));

    // The list of trips shows both towns and the distance in miles.
    ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
    screen::settle();
    auto list = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(1));
    screen::render("history");  // lays the cards out
    const auto shown = screen::texts(list->view());
    for (const char* text : {"Pula, Istria", "Rovinj, Istria", "20.7"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
}

// The map's extract alone (no road database named): the application makes
// its road data from the extract in the background, and once they are made
// a trip from Pula to Rovinj is stored with its road distance.
TEST_F(PlacesPopupTest, ATripsRoadDistanceComesFromTheMapsExtractAlone) {
    if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    launchOverIstria();
    ASSERT_NE(tabs(), nullptr);
    auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr) << "road distances come from the map's extract";
    ASSERT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }))
        << "the road data were not made within a minute";
    ASSERT_EQ(fromMap->state(), MapRoadDataProvider::State::Ready) << fromMap->failure();

    std::shared_ptr<TripDetailsView> editor;
    std::shared_ptr<OriginDestinationView> popup;
    ASSERT_NO_FATAL_FAILURE(newTripFromPulaToRovinj(editor, popup));
    save(popup, editor);
    EXPECT_EQ(screen::shownAlert(), nullptr);
    expectPulaToRovinjByRoad();
}

// Places stored with street addresses (from a restored backup, the hosted
// database or seed data) typed back into Origin and Destination as a person
// reads them elsewhere in the application: each is located where the store
// has it, the place the search offers first for the same text, and the trip
// is stored with the road distance between them, not refused as an invalid address.
TEST_F(TripPlacesTest, AStoredPlacesStreetAddressTypedIntoTheBoxesIsLocatedWhereTheStoreHasIt) {
    ASSERT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), home() / "roads"), "");
    launchOverIstria();
    ASSERT_NE(tabs(), nullptr);
    const std::string office = "Giardini 1, 52100 Pula", harbour = "Obala Pina Budicina 2, 52210 Rovinj";
    auto stored = [](const std::string& address, CLLocationCoordinate2D at) {
        auto place = std::make_shared<PlaceData>();
        place->address_ = address;
        place->latitude_ = Decimal::fromDouble(at.latitude);
        place->longitude_ = Decimal::fromDouble(at.longitude);
        place->coordinate_ = at;
        return place;
    };
    // At the towns' own positions, where the road between them is known.
    const CLLocationCoordinate2D officeAt{44.86833, 13.84806}, harbourAt{45.08268, 13.63457};
    storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0), "Delivery", "31000", stored(office, officeAt),
              stored(harbour, harbourAt));

    std::shared_ptr<TripDetailsView> editor;
    std::shared_ptr<OriginDestinationView> popup;
    ASSERT_NO_FATAL_FAILURE(openNewTripsPlaces(editor, popup));
    // Typed straight into the boxes, no suggestion chosen.
    for (const auto& [box, typed] : {std::pair{popup->outlets().originTextView, office},
                                     std::pair{popup->outlets().destTextView, harbour}}) {
        ASSERT_TRUE(UITextInputDriver::beginEditing(box.lock()));
        UITextInputDriver::selectAll(box.lock());
        UITextInputDriver::typeText(box.lock(), typed);
        screen::settle();
    }
    ASSERT_NO_FATAL_FAILURE(save(popup, editor));
    EXPECT_EQ(screen::shownAlert(), nullptr);
    expectPulaToRovinjByRoad(office, harbour);

    // The place the search offers first for each text is the one located.
    ASSERT_NO_FATAL_FAILURE(openNewTripsPlaces(editor, popup));
    for (const auto& [typed, at] : {std::pair{office, officeAt}, std::pair{harbour, harbourAt}}) {
        screen::tap(popup->outlets().originLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::selectAll(view->searchBar()->searchTextField());
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), typed);
        PlaceNamesLoader::shared()->waitUntilIdle();
        screen::settle();
        ASSERT_FALSE(view->completerResults().empty()) << typed;
        const auto& first = view->completerResults().front();
        EXPECT_EQ(first.title + ", " + first.subtitle, typed);
        const auto found = PlaceSearch::coordinateOfFoundPlace(typed);
        ASSERT_TRUE(found) << typed;
        EXPECT_NEAR(found->latitude, at.latitude, 1e-9);
        EXPECT_NEAR(found->longitude, at.longitude, 1e-9);
        screen::tap(std::static_pointer_cast<UIView>(view->doneButton()));
        screen::settle();
    }
}

// Without road data (no road database, no routing service) the places a
// person picks are kept without a distance, the distance is theirs to enter on
// the odometers, and they are told once that road distances need road data.
TEST_F(PlacesPopupTest, WithoutRoadDataThePlacesAreKeptAndTheDistanceComesFromTheOdometers) {
    setenv("DRIVLO_PLACE_NAMES", RoadDatabase::testData("istria-towns").c_str(), 1);
    signedUpUser();
    const NSDate noon = ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0);
    clock().set(noon.timeIntervalSince1970());
    launch();
    ASSERT_NE(tabs(), nullptr);
    struct Trip {
        const char *from, *fromTown, *to, *toTown, *endOdometer;
        bool told;
    };
    const Trip trips[] = {{"pula", "Pula", "Rovi", "Rovinj", "18.5", true},
                          {"Rovi", "Rovinj", "pula", "Pula", "11.0", false}};
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.fromTown);
        // Each trip starts later than the one before, so it is the last trip.
        clock().set(noon.dateByAddingTimeInterval(3600.0 * double(&trip - trips)).timeIntervalSince1970());
        auto editor = addTrip();
        ASSERT_NE(editor, nullptr);
        auto popup = openPlaces(editor);
        ASSERT_NE(popup, nullptr);
        search(popup, true, trip.from, trip.fromTown, "Istria");
        search(popup, false, trip.to, trip.toTown, "Istria");
        screen::tap(popup->outlets().saveButton.lock());
        screen::settle();
        auto alert = screen::shownAlert();
        if (trip.told) {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->message(),
                      "Road distances need road data, which this device does not have. The places are kept without "
                      "a road distance.");
            screen::render("told");
            UITouchDriver::tapAlertAction(alert, "Ok");
            screen::settle();
        } else {
            EXPECT_EQ(alert, nullptr) << "said once";
        }
        EXPECT_TRUE(screen::onScreen<OriginDestinationView>().empty()) << "the popup closed";
        editor->tableView()->layoutIfNeeded();
        const auto shown = screen::texts(editor->tableView());
        for (const std::string town : {trip.fromTown, trip.toTown})
            EXPECT_NE(std::find(shown.begin(), shown.end(), town + ", Istria"), shown.end()) << town;

        // The end odometer, typed as on the keyboard.
        editor->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 5), UITableViewScrollPositionMiddle,
                                                    false);
        editor->tableView()->layoutIfNeeded();
        auto end = screen::find<UITextField>(editor->tableView(), [](const UITextField& field) {
            return field.tag() == TripDetailsDelegate::kEndOdometerTag && !field.isHidden();
        });
        ASSERT_NE(end, nullptr);
        screen::tap(end);
        end->setText("");
        screen::type(end, trip.endOdometer);
        screen::render("editor");
        screen::tap(editor->doneBtn());
        screen::settle();
        ASSERT_TRUE(screen::onScreen<TripDetailsView>().empty());

        auto stored = TripDataDBInterface().getLastTrip();
        ASSERT_TRUE(stored && stored->originPlaceData_ && stored->destinationPlaceData_);
        EXPECT_EQ(stored->originPlaceData_->address_, std::string(trip.fromTown) + ", Istria");
        EXPECT_EQ(stored->destinationPlaceData_->address_, std::string(trip.toTown) + ", Istria");
        const double miles = std::stod(trip.endOdometer) - stored->tData_->startOdometer_->doubleValue();
        ASSERT_TRUE(stored->tData_->meters_);
        EXPECT_NEAR(stored->tData_->meters_->doubleValue(), miles * 1609.344, 1e-6);
        EXPECT_GT(miles, 0);
    }
}

}  // namespace
