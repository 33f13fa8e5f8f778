#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/RoadRouting.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/net/AppConfiguration.h"
#include "trips/places/RoadDistanceFailure.h"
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

// "How to set up" names the folder to save a map of the region in and the
// services file as this run finds them (XDG_CONFIG_HOME, else the home's
// ".config"), and the settings it gives, written there, are the ones read.
TEST_F(RoadRoutingEntryTest, TheStepsToSetUpRoadDataNameThisRunsFolderAndServicesFile) {
    const std::string realHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string realConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    struct Back {
        std::string home, config;
        ~Back() {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        }
    } back{realHome, realConfig};
    struct Case {
        const char* config;  // XDG_CONFIG_HOME under the case's home; empty: not set
        const char* file;    // where the services file is then
    };
    const Case cases[] = {{"settings", "settings/drivlo/cloud.json"}, {"", "person/.config/drivlo/cloud.json"}};
    installRoadRouting();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        setenv("HOME", (home() / "person").c_str(), 1);
        if (*c.config) setenv("XDG_CONFIG_HOME", (home() / c.config).c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        showMissingRoadDataWarning();
        auto warning = shownAlert();
        ASSERT_NE(warning, nullptr);
        UITouchDriver::tapAlertAction(warning, "How to set up");
        screen::settle();
        auto steps = shownAlert();
        ASSERT_NE(steps, nullptr);
        ASSERT_NE(steps, warning);
        const std::string text = steps->message();
        const auto folder = Container::root() / "Maps";
        const auto file = home() / c.file;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is ready for the download";
        for (const std::string& named : {folder.string() + "/region.osm.pbf", file.string(), std::string("chmod 600 ")})
            EXPECT_NE(text.find(named), std::string::npos) << named << " in:\n" << text;
        for (const char* developers : {"~/", "README", "package"})
            EXPECT_EQ(text.find(developers), std::string::npos) << developers << " in:\n" << text;
        if (*c.config) screen::render("steps");

        // The settings line, written where the steps say, as they say.
        const auto open = text.find('{'), close = text.find('}', open);
        ASSERT_NE(close, std::string::npos);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text.substr(open, close - open + 1);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(AppConfiguration::routingDataFolder(), folder.string());
        EXPECT_EQ(AppConfiguration::mapDataFile(), (folder / "region.osm.pbf").string());
        UITouchDriver::tapAlertAction(steps, "Ok");
        screen::settle();
        std::filesystem::remove(file);
    }
}

}  // namespace
