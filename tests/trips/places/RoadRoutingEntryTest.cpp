#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MapRoadData.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/RoadRouting.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/net/AppConfiguration.h"
#include "platform/ui/UILabel.h"
#include "trips/places/RoadDistanceFailure.h"
#include "tests/support/RoadDatabase.h"
#include "tests/support/RoutingTown.h"
#include "tests/trips/places/EntryFixture.h"

namespace {

// The origin and destination entry over the road routing the configuration
// names, as the application installs it: no scripted directions.
class RoadRoutingEntryTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        unsetenv("DRIVLO_DIRECTIONS_URL");  // route lines too come from the configured routing
    }
    // Lets the router answer and the popup take the answer.
    static void saveAndWait(const std::shared_ptr<OriginDestinationView>& popup) {
        screen::tap(popup->outlets().saveButton.lock());
        if (auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(MKDirections::provider()))
            routino->waitUntilIdle();
        if (auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider()))
            fromMap->waitUntilIdle();
        NSURLSession::sharedSession()->waitUntilIdle();
        screen::settle();
    }
};

TEST_F(RoadRoutingEntryTest, SaveGivesBothPlacesAndTheDistanceByTheRoadsACarMayTake) {
    if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    ASSERT_EQ(RoutingTown::prepare(home() / "roads"), "");
    setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
    installRoadRouting();

    auto popup = open();
    using namespace RoutingTown;
    choose(popup, true, found("2 Harbour Street", "Testville", B.latitude, B.longitude));
    choose(popup, false, found("1 Hill Road", "Testville", D.latitude, D.longitude));
    saveAndWait(popup);
    ASSERT_EQ(shownAlert(), nullptr) << shownAlert()->message();
    ASSERT_EQ(delegate_->reports.size(), 1u);
    const auto& report = delegate_->reports[0];
    EXPECT_EQ(report.origin->address_, "2 Harbour Street, Testville");
    EXPECT_EQ(report.destination->address_, "1 Hill Road, Testville");
    EXPECT_NEAR(report.destination->latitude_->doubleValue(), D.latitude, 1e-9);
    // Not up the walk or against the one-way street: round by the quay and the hill.
    EXPECT_NEAR(report.meters.doubleValue(), metres(B, C) + metres(C, F) + metres(F, E) + metres(E, D), 6);
    EXPECT_EQ(popup->superview(), nullptr);

    // Lonely Lane: a road, but none joins it to the town.
    origin_ = springfield();
    destination_ = decatur();
    auto again = open();
    choose(again, true, found("2 Harbour Street", "Testville", B.latitude, B.longitude));
    choose(again, false, found("Lonely Lane", "Testville", G.latitude, G.longitude));
    saveAndWait(again);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "No road route was found between these places. Distance cannot be calculated.")
        << "both places are valid";
    screen::render("no-route");
    EXPECT_EQ(again->superview(), window());
    EXPECT_EQ(text(again->outlets().destTextView), "Lonely Lane, Testville") << "the places stay in the popup";
    EXPECT_EQ(delegate_->reports.size(), 1u);
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();
}

// Towns typed straight into the boxes are located from the place-name data,
// and the distance between them comes from a map extract alone.
TEST_F(RoadRoutingEntryTest, TownsTypedIntoTheBoxesGetTheDistanceByTheRoadsOfTheExtract) {
    if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    ASSERT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), home() / "roads"), "");
    setenv("DRIVLO_ROUTING_DATA", (home() / "roads").c_str(), 1);
    installRoadRouting();
    const auto names = home() / "place-names";
    std::filesystem::create_directories(names);
    std::ofstream(names / "cities.json") << R"([
      {"name": "Pula", "lat": "44.86833", "lng": "13.84806", "country": "HR", "admin1": "18"},
      {"name": "Rovinj", "lat": "45.08268", "lng": "13.63457", "country": "HR", "admin1": "18"}])";
    std::ofstream(names / "admin1.json") << R"([{"code": "HR.18", "name": "Istria"}])";
    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>(names.string()));
    origin_ = nullptr;
    destination_ = nullptr;

    auto popup = open();
    typeOver(popup->outlets().originTextView, "Pula, Istria");
    typeOver(popup->outlets().destTextView, "Rovinj");
    saveAndWait(popup);
    ASSERT_EQ(shownAlert(), nullptr) << shownAlert()->message();
    ASSERT_EQ(delegate_->reports.size(), 1u);
    const auto& report = delegate_->reports[0];
    EXPECT_EQ(report.origin->address_, "Pula, Istria");
    EXPECT_EQ(report.destination->address_, "Rovinj");
    const double road = RoadDatabase::lengthOfWays(RoadDatabase::testData("istria.osm"), {101, 102, 103});
    EXPECT_NEAR(report.meters.doubleValue(), road, road * 0.003);
}

// Without road data no distance can come however often Save is pressed: Save
// keeps the places as chosen, without a distance (never one of 0 m), and the
// person is told so once, in plain words.
TEST_F(RoadRoutingEntryTest, WithoutRoadRoutingSaveKeepsThePlacesAndSaysOnceThatRoadDataAreMissing) {
    installRoadRouting();
    auto popup = open();
    choose(popup, false, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    saveAndWait(popup);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Warning");
    EXPECT_EQ(alert->message(),
              "Road distances need road data, which this device does not have. The places are kept without a road "
              "distance.");
    std::vector<std::string> actions;
    for (const auto& action : alert->actions()) actions.push_back(action->title());
    EXPECT_EQ(actions, (std::vector<std::string>{"Ok", "How to set up"}));
    screen::render();
    EXPECT_EQ(popup->superview(), nullptr) << "nothing is left to wait for";
    EXPECT_TRUE(delegate_->reports.empty()) << "never a distance of 0 m";
    ASSERT_EQ(delegate_->placesAlone.size(), 1u);
    EXPECT_EQ(delegate_->placesAlone[0].destination->address_, "Peoria Airport, Peoria, IL");
    EXPECT_NEAR(delegate_->placesAlone[0].destination->latitude_->doubleValue(), 40.66, 1e-9);
    EXPECT_EQ(delegate_->placesAlone[0].origin->address_, "1 Main St, Springfield");
    EXPECT_EQ(delegate_->placesAlone[0].destination, destination_) << "the caller's own place took the choice";
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();

    auto again = open();
    choose(again, true, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    saveAndWait(again);
    EXPECT_EQ(shownAlert(), nullptr) << "said once";
    EXPECT_EQ(again->superview(), nullptr);
    ASSERT_EQ(delegate_->placesAlone.size(), 2u);
    EXPECT_EQ(delegate_->placesAlone[1].origin->address_, "Peoria Airport, Peoria, IL");
}

// "How to set up" names the one thing to do, left-aligned: save a map of the
// region where this run reads it (the map data file when one is named, else
// the container's "Maps/region.osm.pbf"); no terminal, no settings file. A
// map saved there as the steps say is the map data file read.
TEST_F(RoadRoutingEntryTest, TheStepsNameWhereToSaveAMapOfTheRegionAndNothingElse) {
    struct Case {
        const char* what;
        std::string named;  // the map data file named in the environment; empty: none
    };
    const Case cases[] = {{"nothing named", ""}, {"a map data file named", (home() / "maps" / "region.osm").string()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.named.empty()) unsetenv("DRIVLO_MAP_DATA");
        else setenv("DRIVLO_MAP_DATA", c.named.c_str(), 1);
        const auto extract = c.named.empty() ? Container::root() / "Maps" / "region.osm.pbf" : std::filesystem::path(c.named);
        showMissingRoadDataWarning();
        auto warning = shownAlert();
        ASSERT_NE(warning, nullptr);
        UITouchDriver::tapAlertAction(warning, "How to set up");
        screen::settle();
        auto steps = shownAlert();
        ASSERT_NE(steps, nullptr);
        ASSERT_NE(steps, warning);
        EXPECT_EQ(steps->title(), "Road Distances");
        const std::string text = steps->message();
        EXPECT_NE(text.find("Save it as:\n" + extract.string() + "\n"), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::is_directory(extract.parent_path())) << "the folder is ready for the download";
        for (const char* terminal : {"planetsplitter", "chmod", "terminal", "{", "cloud.json", "~/", "README"})
            EXPECT_EQ(text.find(terminal), std::string::npos) << terminal << " in:\n" << text;
        // Every line of the steps starts at the message's left edge.
        const auto labels = screen::find<UILabel>(steps->view(), [&](const UILabel& label) { return label.text() == text; });
        ASSERT_NE(labels, nullptr);
        EXPECT_EQ(labels->textAlignment(), NSTextAlignment::Left);
        if (c.named.empty()) screen::render("steps");
        UITouchDriver::tapAlertAction(steps, "Ok");
        screen::settle();
        if (c.named.empty()) {
            EXPECT_EQ(AppConfiguration::mapDataFile(), "") << "nothing saved yet";
            std::ofstream(extract) << "saved";
            EXPECT_EQ(AppConfiguration::mapDataFile(), extract.string()) << "the map saved as the steps say";
        }
    }
}

// With a map of the region and no road database, the road data are made from
// the map in the background: Save meanwhile keeps the places and says the road
// data are being made (no steps: there is nothing to set up), and once they
// are made the distance comes by the roads. Road data that cannot be made say
// why, with the steps.
TEST_F(RoadRoutingEntryTest, RoadDataMadeFromTheMapAreToldWhileTheyAreMadeThenGiveTheDistance) {
    if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    const auto extract = home() / "istria.osm";
    std::filesystem::copy_file(RoadDatabase::testData("istria.osm"), extract);
    setenv("DRIVLO_MAP_DATA", extract.c_str(), 1);
    const auto pula = found("Pula", "Istria", 44.86833, 13.84806), rovinj = found("Rovinj", "Istria", 45.08268, 13.63457);
    auto popup = open();
    choose(popup, true, pula);
    choose(popup, false, rovinj);
    // Saved as soon as the application starts making the road data: they are not made yet.
    installRoadRouting();
    auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr);
    ASSERT_EQ(fromMap->state(), MapRoadDataProvider::State::Preparing);
    saveAndWait(popup);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(),
              "Road data are being made from the map of your region (istria.osm). Road distances can be had once that "
              "is done. The places are kept without a road distance.");
    std::vector<std::string> actions;
    for (const auto& action : alert->actions()) actions.push_back(action->title());
    EXPECT_EQ(actions, std::vector<std::string>{"Ok"});
    screen::render("being-made");
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();
    ASSERT_EQ(delegate_->placesAlone.size(), 1u);

    ASSERT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }));
    ASSERT_EQ(fromMap->state(), MapRoadDataProvider::State::Ready) << fromMap->failure();
    auto again = open();
    choose(again, true, pula);
    choose(again, false, rovinj);
    saveAndWait(again);
    EXPECT_EQ(shownAlert(), nullptr);
    ASSERT_EQ(delegate_->reports.size(), 1u);
    const double road = RoadDatabase::lengthOfWays(extract, {101, 102, 103});
    EXPECT_NEAR(delegate_->reports[0].meters.doubleValue(), road, road * 0.003);

    // A damaged map: why, and the steps.
    const auto damaged = home() / "damaged.osm";
    std::ofstream(damaged) << "<osm><garbage";
    setenv("DRIVLO_MAP_DATA", damaged.c_str(), 1);
    installRoadRouting();
    fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr);
    ASSERT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }));
    auto third = open();
    choose(third, true, pula);
    choose(third, false, rovinj);
    saveAndWait(third);
    alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message().rfind("Road data could not be made from the map of your region (damaged.osm): "
                                     "planetsplitter said: XML Parser: Error on line 1",
                                     0),
              0u)
        << alert->message();
    actions.clear();
    for (const auto& action : alert->actions()) actions.push_back(action->title());
    EXPECT_EQ(actions, (std::vector<std::string>{"Ok", "How to set up"}));
    screen::render("not-made");
    UITouchDriver::tapAlertAction(alert, "Ok");
    screen::settle();
}

}  // namespace
