/*
 * Follows an address search from the typed letters to the reported place, along with the offline
 * lookup behind it. Text typed into the popup goes to the provider set on PlaceSearch, the answers
 * fill completerResults, and a tapped row is located and handed to the observer or to the origin
 * and destination popup. The first tests answer from the canned search_; later ones install
 * StoredPlacesSearch over stored places and town files written into the test's home folder.
 * Answers arrive through the main run loop, so a test advances it or settles the screen before it
 * looks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "platform/foundation/SystemLog.h"
#include "platform/location/LocationService.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/AppConstants.h"
#include "store/tables/PlaceDataTable.h"
#include "trips/places/FavoriteAddresses.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/StoredPlacesSearch.h"
#include "platform/maps/GMSMapView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "tests/trips/places/EntryFixture.h"

namespace {

// Stands in for the screen that asked for the address; the list shows both that a result came and
// that it came once.
struct Observer : SearchAddressObserver {
    void notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) override { results.push_back(result); }
    std::vector<std::shared_ptr<ZVPlaceDataWithStatus>> results;
};

class AddressSearchTest : public PlacesTest {
protected:
    void SetUp() override {
        PlacesTest::SetUp();
        // The handler is itself a view: it joins the top screen's view here, while the popup it
        // opens goes straight onto the window.
        handler_ = SearchAddressHandler::initWithParentVc(top());
        top()->view()->addSubview(handler_);
    }
    // Returns the popup the handler has just opened. A test may call this again once the previous
    // popup has closed.
    std::shared_ptr<SearchAddressView> open(const std::string& placeType) {
        handler_->openSearchAddress(placeType, observer_);
        screen::settle();
        return handler_->searchView();
    }
    // Adds to what the field already holds, then turns the run loop without moving its clock,
    // which is enough for the search to answer.
    static void type(const std::shared_ptr<SearchAddressView>& view, const std::string& text) {
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), text);
        RunLoop::main().advance(0);
    }
    std::shared_ptr<SearchAddressHandler> handler_;
    std::shared_ptr<Observer> observer_ = std::make_shared<Observer>();
};

TEST_F(AddressSearchTest, TheSecondCharacterSearchesAndShorterTextsKeepTheSuggestions) {
    search_->results = {found("Main St", "Springfield, IL", 39.78, -89.65), found("Mainz", "Germany", 50.0, 8.27)};
    auto view = open("Origin");
    type(view, "M");
    EXPECT_TRUE(search_->queries.empty()) << "one character queries nothing";
    type(view, "a");
    // The query is the whole text of the field, not the letter just typed, and the two keystrokes
    // make one query.
    EXPECT_EQ(search_->queries, std::vector<std::string>{"Ma"});
    ASSERT_EQ(view->completerResults().size(), 2u);
    view->tableView()->layoutIfNeeded();
    auto cell = view->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "Main St");
    EXPECT_EQ(cell->detailTextLabel()->text(), "Springfield, IL");
    auto cancel = view->searchBar()->cancelButton();
    ASSERT_FALSE(cancel->isHidden()) << "shown while typing";
    EXPECT_EQ(*cancel->currentTitleColor(), *AppConstants::app_theme_color()) << "teal, as Close beside it";
    screen::render();

    UITextInputDriver::deleteBackward(view->searchBar()->searchTextField());
    RunLoop::main().advance(0);
    // Deleting back to "M" neither asks again nor empties the list, so the count stays at 1.
    EXPECT_EQ(search_->queries.size(), 1u);
    EXPECT_EQ(view->completerResults().size(), 2u) << "back to one character: the suggestions stay";
}

TEST_F(AddressSearchTest, AChosenSuggestionIsGeocodedAndReachesTheObserverWithItsPlaceType) {
    search_->results = {found("Main St", "Springfield", 39.78, -89.65)};
    auto view = open("Origin");
    type(view, "Main");
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    ASSERT_EQ(observer_->results.size(), 1u);
    const auto& result = observer_->results[0];
    EXPECT_EQ(result->place_type_, "Origin");
    EXPECT_EQ(result->address_code_, 0u);
    EXPECT_EQ(result->pData_->name_, "Main St");
    // The address is the suggestion's title and subtitle joined by a comma, while the name is the
    // title alone.
    EXPECT_EQ(result->pData_->address_, "Main St, Springfield");
    EXPECT_NEAR(result->pData_->latitude_->doubleValue(), 39.78, 1e-9);
    EXPECT_NEAR(result->pData_->coordinate_.longitude, -89.65, 1e-9);
    EXPECT_TRUE(result->pData_->p_id_.empty());
    EXPECT_EQ(view->superview(), nullptr) << "the popup closed";
    EXPECT_EQ(handler_->placeType(), "Origin");
}

TEST_F(AddressSearchTest, ASuggestionThatCannotBeLocatedLeavesThePopupOpen) {
    // A suggestion without a position: the geocoder has nothing for its text.
    search_->results = {PlaceSearchResult{"Nowhere Lane", "Atlantis", std::nullopt, ""}};
    auto view = open("Destination");
    type(view, "No");
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    // A failed lookup reports nothing and keeps the popup with its one suggestion, so another text
    // can be tried; the done button then ends the search, still without a report.
    EXPECT_TRUE(observer_->results.empty());
    EXPECT_EQ(view->superview(), window());
    EXPECT_EQ(view->completerResults().size(), 1u);
    screen::tap(std::static_pointer_cast<UIView>(view->doneButton()));
    screen::settle();
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(observer_->results.empty());
}

TEST_F(AddressSearchTest, OfflineTheSearchFindsStoredPlacesAndFavouritesByNameAndAddress) {
    // The favourite has the same address as decatur(), which is why "oak decatur" could find it
    // twice and must list it once.
    storeFavourite("Home", "12 Oak Ave, Decatur", 39.84, -88.95);
    PlaceDataTable places;
    places.insert(springfield());
    places.insert(decatur());

    // From here on the offline search answers in place of the canned search_.
    PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>());
    struct Case {
        const char* query;
        std::vector<std::string> titles;
    };
    // Words may come in any order and letter case: "springfield main" finds "1 Main St,
    // Springfield". The title is the part of the address before the comma, also when the match
    // came from a favourite's name, so "home" shows "12 Oak Ave".
    const std::vector<Case> cases = {
        {"home", {"12 Oak Ave"}},               // by a favourite's name, any letter case
        {"oak decatur", {"12 Oak Ave"}},        // every word, once though stored twice
        {"MAIN", {"1 Main St"}},                // a trip's place
        {"springfield main", {"1 Main St"}},
        {"peoria", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        // The callback fills a local by reference, so the run loop has to turn before this round
        // of the loop ends.
        PlaceSearch::search(c.query, [&](std::vector<PlaceSearchResult> results, std::shared_ptr<NSError> error) {
            EXPECT_EQ(error, nullptr);
            for (const auto& r : results) titles.push_back(r.title);
        });
        RunLoop::main().advance(0);
        EXPECT_EQ(titles, c.titles) << c.query;
    }

    auto view = open("Origin");
    type(view, "main");
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    ASSERT_EQ(observer_->results.size(), 1u) << "a stored place is located offline";
    EXPECT_EQ(observer_->results[0]->pData_->address_, "1 Main St, Springfield");
    EXPECT_NEAR(observer_->results[0]->pData_->latitude_->doubleValue(), 39.78, 1e-9);
}

// The towns of the place-name data, in the data's own layout.
void writePlaceNames(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // The two Springfields differ only in region and position, and Pula is the start of Pulaski,
    // so matching names alone cannot settle the order.
    std::ofstream(folder / "cities.json") << R"([
      {"name": "Springfield", "lat": "39.80172", "lng": "-89.64371", "country": "US", "admin1": "IL"},
      {"name": "Springfield", "lat": "37.21533", "lng": "-93.29824", "country": "US", "admin1": "MO"},
      {"name": "Springdale", "lat": "36.18674", "lng": "-94.12881", "country": "US", "admin1": "AR"},
      {"name": "Pula", "lat": "44.86833", "lng": "13.84806", "country": "HR", "admin1": "18"},
      {"name": "Pulaski", "lat": "37.04814", "lng": "-80.77979", "country": "US", "admin1": "VA"},
      {"name": "Zürich", "lat": "47.36667", "lng": "8.55", "country": "CH", "admin1": "ZH"}])";
    // A town's region is found by joining its country and admin1 with a dot: Pula has "HR" and
    // "18", so the entry "HR.18" gives "Istria".
    std::ofstream(folder / "admin1.json") << R"([{"code": "US.IL", "name": "Illinois"},
      {"code": "US.MO", "name": "Missouri"}, {"code": "US.AR", "name": "Arkansas"}, {"code": "HR.18", "name": "Istria"},
      {"code": "US.VA", "name": "Virginia"}, {"code": "CH.ZH", "name": "Zurich"}])";
}

TEST_F(AddressSearchTest, OfflineTheSearchAlsoFindsTownsByNameNearestFirstAfterTheStoredPlaces) {
    const auto names = home() / "place-names";
    writePlaceNames(names);
    PlaceDataTable().insert(place("Office", "4 Springfield Rd, Chatham", 39.67, -89.70));
    PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>(names.string()));
    // Read at launch, as the application does.
    PlaceNamesLoader::shared()->startLoading(names.string());
    // Without this wait a search could run while the towns are still being read and would offer
    // the stored places alone.
    PlaceNamesLoader::shared()->waitUntilIdle();
    // The towns are ordered from this point: Springfield in Illinois is roughly 140 km away, the
    // one in Missouri 310 km and Springdale 440 km.
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(38.63, -90.2));  // St. Louis
    struct Case {
        const char* query;
        std::vector<std::string> shown;  // "title | subtitle"
    };
    // "PULA " still finds Pulaski, so the trailing space does not end the word; "zur" finds
    // "Zürich" without the umlaut; "field" matches inside a stored address, but no town's name
    // starts with it.
    const std::vector<Case> cases = {
        {"spring", {"4 Springfield Rd | Chatham", "Springfield | Illinois", "Springfield | Missouri",
                    "Springdale | Arkansas"}},
        {"springfield", {"4 Springfield Rd | Chatham", "Springfield | Illinois", "Springfield | Missouri"}},
        {"pul", {"Pulaski | Virginia", "Pula | Istria"}},
        {"PULA ", {"Pulaski | Virginia", "Pula | Istria"}},
        {"zur", {"Zürich | Zurich"}},
        {"field", {"4 Springfield Rd | Chatham"}},  // towns by the start of their name only
        {"atlantis", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        PlaceSearch::search(c.query, [&](std::vector<PlaceSearchResult> results, std::shared_ptr<NSError> error) {
            EXPECT_EQ(error, nullptr);
            for (const auto& r : results) shown.push_back(r.title + " | " + r.subtitle);
        });
        RunLoop::main().advance(0);
        EXPECT_EQ(shown, c.shown) << c.query;
    }

    // Seen from here Pula is nearer than Pulaski, so the order of the two turns round and row 0 is
    // Pula. The position is thus taken anew for a search, not kept from the earlier ones.
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(45.65, 13.78));  // Trieste
    auto view = open("Destination");
    type(view, "Pula");
    EXPECT_TRUE(view->noPlacesLabel()->isHidden());
    screen::render("towns");
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    ASSERT_EQ(observer_->results.size(), 1u) << "a town is located offline";
    EXPECT_EQ(observer_->results[0]->pData_->address_, "Pula, Istria");
    EXPECT_NEAR(observer_->results[0]->pData_->latitude_->doubleValue(), 44.86833, 1e-6);
}

// A reader of the place names that waits until the test opens it; it opens
// in any case when the test ends, so the loader's thread can end.
class HeldPlaceNames {
public:
    // The shared future is copied into the reader, so the loader's thread waits on a copy of its
    // own and not on a member of this object. The loader replaced here is the shared one, so this
    // has to be made before a search asks for towns.
    HeldPlaceNames() : opened_(open_.get_future().share()) {
        PlaceNamesLoader::setShared(
            std::make_shared<PlaceNamesLoader>([opened = opened_](const std::string& folder, const PlaceIndex::Stopped&) {
                // Holds up the loader's thread and not the main one, so the popup goes on
                // answering meanwhile.
                opened.wait();
                std::string error;
                return PlaceIndex::shared(folder, &error);
            }));
    }
    ~HeldPlaceNames() {
        // A promise can be set once and a second set_value would throw, so this opens the reader
        // only if the test has not.
        if (!released_) release();
    }
    // To be called at most once. It returns when the loader has finished reading, but the popup
    // takes up the towns only as the run loop turns, so a test settles the screen afterwards.
    void release() {
        released_ = true;
        open_.set_value();
        PlaceNamesLoader::shared()->waitUntilIdle();
    }

private:
    // Has to stay declared before opened_, which is initialised from its future; members are
    // initialised in the order of declaration.
    std::promise<void> open_;
    std::shared_future<void> opened_;
    bool released_ = false;
};

// While the towns are being read the search offers the stored places and says
// the towns are coming, never that nothing was found; once they are in, the
// search runs again by itself.
TEST_F(AddressSearchTest, WhileTheTownsAreReadTheStoredPlacesShowAndTheListSaysTheTownsAreComing) {
    const auto names = home() / "place-names";
    writePlaceNames(names);
    PlaceDataTable().insert(place("Office", "4 Springfield Rd, Chatham", 39.67, -89.70));
    HeldPlaceNames held;
    PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>(names.string()));
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(38.63, -90.2));  // St. Louis
    auto view = open("Origin");
    auto table = view->tableView();
    auto shown = [&] {
        std::vector<std::string> titles;
        for (const auto& suggestion : view->completerResults()) titles.push_back(suggestion.title);
        return titles;
    };
    // True while the loading footer is the table's footer and carries its text; that the view has
    // such a footer is not enough.
    auto saysLoading = [&] {
        return table->tableFooterView() == view->loadingFooter() &&
               screen::label(view->loadingFooter(), "Loading places\u2026") != nullptr;
    };

    type(view, "atlantis");
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(saysLoading());
    EXPECT_TRUE(view->noPlacesLabel()->isHidden()) << "nothing found yet is not nothing found";

    // Typing adds to the field, so without clearing it the next query would be "atlantisspring".
    UITextInputDriver::tapClearButton(view->searchBar()->searchTextField());
    type(view, "spring");
    EXPECT_EQ(shown(), std::vector<std::string>{"4 Springfield Rd"});
    EXPECT_TRUE(saysLoading());
    EXPECT_TRUE(view->noPlacesLabel()->isHidden());
    screen::render("loading");

    held.release();
    screen::settle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"4 Springfield Rd", "Springfield", "Springfield", "Springdale"}));
    EXPECT_FALSE(saysLoading());
    screen::render("read");

    UITextInputDriver::tapClearButton(view->searchBar()->searchTextField());
    // The text that brought the loading footer before now brings the label: once the towns are
    // read, an empty answer is final.
    type(view, "atlantis");
    EXPECT_FALSE(saysLoading());
    EXPECT_FALSE(view->noPlacesLabel()->isHidden());
}

TEST_F(AddressSearchTest, ASearchThatFindsNothingSaysSo) {
    // No folder of towns is given, so there is nothing to wait for and an empty answer counts at
    // once.
    PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>());
    auto view = open("Origin");
    EXPECT_TRUE(view->noPlacesLabel()->isHidden()) << "nothing is said before a search";
    type(view, "Atlantis");
    EXPECT_FALSE(view->noPlacesLabel()->isHidden());
    EXPECT_EQ(view->noPlacesLabel()->text(), "No places found");
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 0);
    screen::render();
}


// While the text stays the same, an answer that brings more places (the towns
// read, a place stored meanwhile) keeps the rows shown where they are: the row
// under the pointer is still the place the person aimed at.
TEST_F(AddressSearchTest, WhileTheTextStaysTheSameTheRowsShownStayWhereTheyAre) {
    const auto names = home() / "place-names";
    writePlaceNames(names);
    PlaceDataTable().insert(place("Office", "4 Springfield Rd, Chatham", 39.67, -89.70));
    HeldPlaceNames held;
    PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>(names.string()));
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(38.63, -90.2));  // St. Louis
    auto view = open("Origin");
    auto shown = [&] {
        std::vector<std::string> rows;
        for (const auto& suggestion : view->completerResults()) rows.push_back(suggestion.title);
        return rows;
    };

    type(view, "spring");
    ASSERT_EQ(shown(), std::vector<std::string>{"4 Springfield Rd"});
    // A trip's place named meanwhile: the newest stored place, found first by a new search.
    PlaceDataTable().insert(place("Depot", "2 Springfield Ave, Rochester", 39.75, -89.53));
    held.release();
    screen::settle();
    // A fresh search would put the newer Ave first. Here the Rd row keeps index 0 and the Ave goes
    // after the rows already shown, still ahead of the towns.
    EXPECT_EQ(shown(), (std::vector<std::string>{"4 Springfield Rd", "2 Springfield Ave", "Springfield", "Springfield",
                                                 "Springdale"}));
    screen::render("kept");
    // Aims at the row that was first before the towns came; had the list been put in a new order,
    // this would choose the place in Rochester.
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    screen::settle();
    ASSERT_EQ(observer_->results.size(), 1u);
    EXPECT_EQ(observer_->results[0]->pData_->address_, "4 Springfield Rd, Chatham") << "the row aimed at";

    view = open("Origin");
    // One more letter makes it another text: Springdale, which goes on with "d", drops out, and
    // the newest stored place takes the first row.
    type(view, "springf");
    EXPECT_EQ(shown(), (std::vector<std::string>{"2 Springfield Ave", "4 Springfield Rd", "Springfield", "Springfield"}))
        << "another text is answered afresh";
}

// Towns of one name in four states, none of them first by name.
void writeSpringfields(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // The order in the file, Florida, Colorado, Missouri, Illinois, is none of those expected by
    // the test of nearest towns, so a list left unsorted fails there.
    std::ofstream(folder / "cities.json") << R"([
      {"name": "Springfield", "lat": "26.67", "lng": "-81.91", "country": "US", "admin1": "FL"},
      {"name": "Springfield", "lat": "37.40", "lng": "-102.62", "country": "US", "admin1": "CO"},
      {"name": "Springfield", "lat": "37.21533", "lng": "-93.29824", "country": "US", "admin1": "MO"},
      {"name": "Springfield", "lat": "39.80172", "lng": "-89.64371", "country": "US", "admin1": "IL"}])";
    std::ofstream(folder / "admin1.json") << R"([{"code": "US.FL", "name": "Florida"},
      {"code": "US.CO", "name": "Colorado"}, {"code": "US.MO", "name": "Missouri"}, {"code": "US.IL", "name": "Illinois"}])";
}

// Runs the origin and destination popup with the towns already read, so these tests do not meet
// the loading state. The files have to be written before the loader starts on them.
class TownSearchTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        const auto names = home() / "place-names";
        writeSpringfields(names);
        PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>(names.string()));
        PlaceNamesLoader::shared()->startLoading(names.string());
        PlaceNamesLoader::shared()->waitUntilIdle();
    }
};

// The towns of the name typed come nearest the best position known first:
// the device's, else the trip's other place, else the middle of the map.
TEST_F(TownSearchTest, TownsNearestTheBestPositionKnownComeFirst) {
    struct Case {
        const char* name;
        std::shared_ptr<CLLocation> device;
        std::shared_ptr<PlaceData> origin;
        std::optional<CLLocationCoordinate2D> mapMiddle;
        std::vector<std::string> regions;
    };
    // Given in the first case too, to show that the device's position wins over it: measured from
    // Chatham, Illinois would lead instead of Colorado.
    const auto chatham = place("Home", "1 Main St, Chatham", 39.68, -89.70);
    // The Tampa case also tells ground distance from plain differences in degrees. Over the ground
    // Missouri is nearer than Illinois, about 13.0 against 13.3 degrees of arc; the plain
    // differences in latitude and longitude give 14.3 against 13.9 and would swap them.
    const std::vector<Case> cases = {
        {"the device in Denver", std::make_shared<CLLocation>(39.74, -104.99), chatham, std::nullopt,
         {"Colorado", "Missouri", "Illinois", "Florida"}},
        {"no device: the origin in Chatham, Illinois", nullptr, chatham, std::nullopt,
         {"Illinois", "Missouri", "Colorado", "Florida"}},
        {"no device, no origin: the map over Tampa", nullptr, place("", "", 0, 0),
         CLLocationCoordinate2D{27.95, -82.46}, {"Florida", "Missouri", "Illinois", "Colorado"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocationService::shared().setLastLocation(c.device);
        origin_ = c.origin;
        // An empty place leaves the search field empty, so the name typed is the whole query. Its
        // zero coordinates do not count as a position: in the Tampa case the origin is such a
        // place too, and the map decides; measured from (0, 0), Illinois would come before
        // Missouri.
        destination_ = place("", "", 0, 0);
        auto popup = open();
        // The map belongs to the popup, so its camera can be moved only after open(), and has to
        // be moved before the query is typed.
        if (c.mapMiddle) popup->outlets().mapView.lock()->mapView()->setCamera(GMSCameraPosition::cameraWithTarget(*c.mapMiddle, 8));
        screen::tap(popup->outlets().destLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), "Springfield");
        RunLoop::main().advance(0);
        std::vector<std::string> regions;
        for (const auto& suggestion : view->completerResults()) regions.push_back(suggestion.subtitle);
        EXPECT_EQ(regions, c.regions);
        if (!c.device && !c.mapMiddle) screen::render("other-place");
        // The search is closed first and then the popup that opened it, so the next case starts
        // from a bare window.
        screen::tap(std::static_pointer_cast<UIView>(view->doneButton()));
        screen::tap(popup->outlets().cancelButton.lock());
        screen::settle();
    }
}

}  // namespace

namespace {
// A town typed into the search of Origin or Destination as the application
// shows a stored place ("town, region") is found, and the trip's distance is
// asked for between the towns' own positions, as for towns picked by name.
TEST_F(TownSearchTest, ATownTypedWithItsRegionIsFoundAndTheDistanceComputedBetweenTheTowns) {
    auto popup = open();
    // An ASSERT in here leaves just this lambda; the test itself goes on with the next call.
    auto typeAndChooseFirst = [&](bool origin, const std::string& typed) {
        screen::tap(origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        // The search starts from the place's text; what is typed takes its place.
        UITextInputDriver::selectAll(view->searchBar()->searchTextField());
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), typed);
        RunLoop::main().advance(0);
        ASSERT_FALSE(view->completerResults().empty()) << typed << " finds nothing";
        ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
    };
    typeAndChooseFirst(true, "Springfield, Illinois");
    // The start of the region is enough, in any letter case: of the four Springfields only
    // Missouri's region begins with "miss".
    typeAndChooseFirst(false, "springfield, miss");
    EXPECT_EQ(text(popup->outlets().originTextView), "Springfield, Illinois");
    EXPECT_EQ(text(popup->outlets().destTextView), "Springfield, Missouri");
    screen::tap(popup->outlets().saveButton.lock());
    screen::settle();
    ASSERT_EQ(directions_->requests().size(), 1u);
    const auto& asked = directions_->requests().front();
    // The town lies at 39.80172 and the stored place of springfield() at 39.78, so the narrow
    // tolerance tells the chosen town from the stored address.
    EXPECT_NEAR(asked.source->placemark->coordinate.latitude, 39.80172, 1e-6);
    EXPECT_NEAR(asked.destination->placemark->coordinate.longitude, -93.29824, 1e-6);
    ASSERT_EQ(delegate_->reports.size(), 1u);
    // The same 64000 is expected for other pairs of places below, so it shows that the answer of
    // directions_ is passed on; the coordinates above show what was asked.
    EXPECT_EQ(delegate_->reports[0].meters.doubleValue(), 64000);
}
}  // namespace

namespace {
// Text typed straight into a box, no suggestion chosen, is located as the
// search locates it (the first town it names) before the distance is asked
// for; a place left as it was keeps its own position, and only text that
// names no place is an invalid address.
TEST_F(TownSearchTest, TextTypedIntoTheBoxesIsLocatedBeforeTheDistanceIsAskedFor) {
    // Text typed into a box is located through CLGeocoder and not through PlaceSearch, so the
    // geocoder has to be given the town files as well.
    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>((home() / "place-names").string()));
    struct Case {
        const char* name;
        const char* origin;       // typed over the stored place; nullptr: left as it was
        const char* destination;
        CLLocationCoordinate2D from, to;  // asked for; unused when the text names no place
        bool invalid;
        bool newTrip = false;  // no places yet
        bool noRoads = false;  // the device has no road data
    };
    // In "the destination alone" the origin is asked for at its stored 39.78, -89.65 and not at
    // the 39.80172, -89.64371 of the town, which shows that it was not located again.
    const std::vector<Case> cases = {
        {"two towns", "Springfield, Illinois", "springfield, miss", {39.80172, -89.64371}, {37.21533, -93.29824}, false},
        {"the destination alone", nullptr, "Springfield, Missouri", {39.78, -89.65}, {37.21533, -93.29824}, false},
        {"a new trip", "Springfield, Illinois", "Springfield, Missouri", {39.80172, -89.64371}, {37.21533, -93.29824},
         false, true},
        {"a text that names no place", "Springfield, Illinois", "Atlantis under the sea", {}, {}, true},
        {"no road data", "Springfield, Illinois", "Atlantis under the sea", {}, {}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        origin_ = c.newTrip ? nullptr : springfield();
        destination_ = c.newTrip ? nullptr : decatur();
        delegate_->reports.clear();
        // directions_ lives through the loop, so the error is set or cleared for each case and
        // does not carry over.
        directions_->errorCode = c.noRoads ? long{MKErrorRoutingNotSetUp} : 0L;
        // Requests pile up over the cases, so a case is measured against the count from before its
        // own Save.
        const auto before = directions_->requests().size();
        auto popup = open();
        if (c.origin) typeOver(popup->outlets().originTextView, c.origin);
        typeOver(popup->outlets().destTextView, c.destination);
        if (c.invalid && !c.noRoads) screen::render("typed");
        screen::tap(popup->outlets().saveButton.lock());
        screen::settle();
        // This case is marked invalid as well, so it has to be taken before the branch for invalid
        // texts, which expects nothing to be reported and the popup to stay open.
        if (c.noRoads) {
            // Kept as typed, without a position nor a distance, as any place is without road data.
            ASSERT_EQ(delegate_->placesAlone.size(), 1u);
            // Unlike reports, placesAlone is not cleared between the cases; the size of 1 holds
            // because just one case reports this way. Another such case would need it cleared.
            const auto& kept = delegate_->placesAlone.back();
            EXPECT_NEAR(kept.origin->latitude_->doubleValue(), 39.80172, 1e-6);
            EXPECT_EQ(kept.destination->address_, c.destination);
            EXPECT_FALSE(kept.destination->latitude_.has_value()) << "not the replaced place's position";
            EXPECT_TRUE(delegate_->reports.empty());
            // An alert is allowed here but not required; if one comes, it must not blame the
            // address.
            if (auto alert = shownAlert()) {
                EXPECT_NE(alert->message(), "Invalid address. Distance cannot be calculated.");
                UITouchDriver::tapAlertAction(alert, "Ok");
            }
            screen::settle();
            continue;
        }
        if (c.invalid) {
            auto alert = shownAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->message(), "Invalid address. Distance cannot be calculated.");
            screen::render("invalid");
            EXPECT_TRUE(delegate_->reports.empty());
            EXPECT_EQ(popup->superview(), window());
            EXPECT_EQ(text(popup->outlets().destTextView), c.destination) << "the typed text stays";
            UITouchDriver::tapAlertAction(alert, "Ok");
            // The popup stays open after an invalid address, so the case closes it itself, once
            // the alert is gone.
            screen::tap(popup->outlets().cancelButton.lock());
            screen::settle();
            continue;
        }
        EXPECT_EQ(shownAlert(), nullptr);
        ASSERT_EQ(directions_->requests().size(), before + 1);
        const auto& asked = directions_->requests().back();
        EXPECT_NEAR(asked.source->placemark->coordinate.latitude, c.from.latitude, 1e-6);
        EXPECT_NEAR(asked.source->placemark->coordinate.longitude, c.from.longitude, 1e-6);
        EXPECT_NEAR(asked.destination->placemark->coordinate.latitude, c.to.latitude, 1e-6);
        EXPECT_NEAR(asked.destination->placemark->coordinate.longitude, c.to.longitude, 1e-6);
        ASSERT_EQ(delegate_->reports.size(), 1u);
        const auto& report = delegate_->reports[0];
        EXPECT_EQ(report.meters.doubleValue(), 64000);
        EXPECT_EQ(report.origin->address_, c.origin ? c.origin : "1 Main St, Springfield");
        EXPECT_EQ(report.destination->address_, c.destination) << "the text as typed";
        EXPECT_NEAR(report.destination->latitude_->doubleValue(), c.to.latitude, 1e-6);
        if (!c.newTrip) {
            EXPECT_EQ(report.destination->p_id_, "pdr-Decatur") << "the trip's place is rewritten in place";
        }
        EXPECT_EQ(popup->superview(), nullptr);
    }
}

// A lookup that could not be made (no answer in time) is a failure to try
// again, not an invalid address; the next Save locates the text again.
TEST_F(TownSearchTest, ALookupThatCannotBeMadeIsToBeTriedAgainNotAnInvalidAddress) {
    // Takes the request and gives no answer, so the lookup can end only by the geocoder's own
    // timeout.
    auto silent = std::make_shared<FakeGeocoder>();
    silent->neverAnswers = true;
    CLGeocoder::setBackend(silent);
    auto popup = open();
    typeOver(popup->outlets().destTextView, "Springfield, Missouri");
    const auto before = directions_->requests().size();
    screen::tap(popup->outlets().saveButton.lock());
    screen::settle();
    EXPECT_EQ(shownAlert(), nullptr) << "still looking";
    // Settling the screen does not reach the timeout; the clock has to be moved past it, here by
    // one second, before the lookup fails.
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
    screen::settle();
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Failed to fetch address. Please try again.");
    EXPECT_EQ(directions_->requests().size(), before);
    EXPECT_EQ(popup->superview(), window());
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();

    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>((home() / "place-names").string()));
    // The typed text is still in the box, so a second Save with a geocoder that answers is enough,
    // with nothing typed again.
    screen::tap(popup->outlets().saveButton.lock());
    screen::settle();
    ASSERT_EQ(delegate_->reports.size(), 1u);
    EXPECT_NEAR(delegate_->reports[0].destination->latitude_->doubleValue(), 37.21533, 1e-6);
}
}  // namespace
