/*
 * Tests how route points are buffered and how missing addresses are filled in later, together with
 * a few small screen and position helpers. Route points collect in a buffer tied to one trip until
 * writeToDB stores them. A back-fill looks for stored trips whose places have no address, asks the
 * geocoder and copies the answers into the trips as they are stored by then. The tests use the
 * shared updater, which the fixture resets, and drive the delays through the run loop. Several
 * back-fills may run at once, and each answers once for its own places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarItem.h"
#include "store/AppCentral.h"
#include "store/Records.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/tracking/recording/RecordingFixture.h"

namespace {

class TripUpdaterTest : public RecordingTest {
protected:
    TripUpdater& updater() { return TripUpdater::instance(); }

    static std::shared_ptr<PlaceData> place(CLLocationCoordinate2D where, const std::string& address) {
        auto p = std::make_shared<PlaceData>();
        p->latitude_ = Decimal::fromDouble(where.latitude);
        p->longitude_ = Decimal::fromDouble(where.longitude);
        p->address_ = address;
        // A place that already has an address is called "Known", a name the scripted geocoder
        // doesn't use, so a test can tell whether a back-fill has touched it.
        p->name_ = address.empty() ? "" : "Known";
        return p;
    }

    // A completed trip of today between home and office; an empty address marks a place to fill.
    std::shared_ptr<TripDataEx> storedTrip(const std::string& originAddress, const std::string& destinationAddress,
                                           const std::string& purpose = "Work") {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->tripName_ = purpose;
        trip->tData_->mileageRate_ = "Business";
        trip->tData_->statusType_ = "Completed";
        trip->tData_->startDate_ = NSDate::date().dateByAddingTimeInterval(-3600);
        trip->tData_->meters_ = Decimal(5000);
        trip->originPlaceData_ = place(kHome, originAddress);
        trip->destinationPlaceData_ = place(kOffice, destinationAddress);
        repo_->save(trip);
        return trip;
    }

    // The latitude identifies the report when the route is read back; the longitude is the same
    // for all of them.
    static std::shared_ptr<ZVDistance> report(double latitude) {
        auto step = std::make_shared<ZVDistance>();
        step->latitude_ = latitude;
        step->longitude_ = 13.7;
        step->date_ = NSDate::date();
        return step;
    }

    // This trip exists only in memory; the route rows refer to it by its id alone, so no trip row
    // is needed.
    static std::shared_ptr<TripDataEx> tripWithId(const std::string& id) {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->t_id_ = id;
        return trip;
    }

    static std::vector<double> routeOf(const std::string& tripId) {
        std::vector<double> latitudes;
        // Only latitudes are returned, in the order getList gives the rows, which is enough to
        // compare a route with the reports.
        for (const auto& row : TripRouteDataTable().getList(tripId)) latitudes.push_back(row->latitude_->doubleValue());
        return latitudes;
    }

    // Whether both places of the stored trip have their addresses.
    bool filled(const std::shared_ptr<TripDataEx>& trip) {
        auto row = stored(trip);
        return row && !row->originPlaceData_->address_.empty() && !row->destinationPlaceData_->address_.empty();
    }
};

TEST_F(TripUpdaterTest, RoutePointsGoToTheTripRecordedWhenTheirBufferStarted) {
    using Latitudes = std::vector<double>;
    struct Case {
        const char* name;
        bool writeBetween;
        Latitudes first, second;
    };
    // The buffer belongs to the trip that was tracked at its first point. Written in between, 45.1
    // goes to the first trip and 45.2 to the second; without that write both points go to the
    // first trip and the second gets none.
    for (const Case& c : {Case{"written point by point", true, {45.1}, {45.2}},
                          Case{"one buffer across the change", false, {45.1, 45.2}, {}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AppCentral::instance().setAutoTrackedTrip(tripWithId("tdr-first"));
        updater().updateTripRoute(report(45.1));
        if (c.writeBetween) updater().writeToDB();
        AppCentral::instance().setAutoTrackedTrip(tripWithId("tdr-second"));
        updater().updateTripRoute(report(45.2));
        updater().writeToDB();
        EXPECT_EQ(routeOf("tdr-first"), c.first);
        EXPECT_EQ(routeOf("tdr-second"), c.second);
        // Writing also gives up the buffer, so that the next point starts a new one for the trip
        // tracked by then.
        EXPECT_EQ(updater().locationBuffer(), nullptr);
    }
}

TEST_F(TripUpdaterTest, NoRecordedTripOrNoReportBuffersNothing) {
    // No trip is tracked yet, so this point is dropped and must not turn up in the route of the
    // trip set next.
    updater().updateTripRoute(report(45.1));
    AppCentral::instance().setAutoTrackedTrip(tripWithId("tdr-first"));
    // Now there is a trip but no report, which must not open an empty buffer either.
    updater().updateTripRoute(nullptr);
    updater().writeToDB();
    EXPECT_EQ(updater().locationBuffer(), nullptr);
    EXPECT_EQ(rowsOf(TripRouteRecord::entityName), 0u);
}

TEST_F(TripUpdaterTest, APeriodBackFillNamesEveryPlaceWithoutAnAddressThenAnswersOnce) {
    auto noOrigin = storedTrip("", "Main St, Springfield");
    auto noDestination = storedTrip("Elm St, Springfield", "");
    auto complete = storedTrip("Elm St, Springfield", "Main St, Springfield");
    std::vector<bool> answers;
    updater().refreshAddress("Day", NSDate::date(), [&](bool ok) { answers.push_back(ok); });
    // The answer waits for the geocoder, so nothing has come back before the loop runs.
    EXPECT_TRUE(answers.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(stored(noOrigin)->originPlaceData_->name_, "Home");
    EXPECT_EQ(stored(noOrigin)->originPlaceData_->address_, "Elm St, Springfield");
    EXPECT_EQ(stored(noDestination)->destinationPlaceData_->name_, "Office");
    // The complete trip keeps "Known"; a lookup at the same spot would have named it "Home".
    EXPECT_EQ(stored(complete)->originPlaceData_->name_, "Known");

    // Nothing left to fill: the answer comes at once.
    answers.clear();
    updater().refreshAddress("Day", NSDate::date(), [&](bool ok) { answers.push_back(ok); });
    // The loop is not run here, so the answer has to come from within the call.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Unlike the back-fill of a period, which also answers when there is nothing to fill, the one for
// a single trip stays silent for a complete or unknown trip. A caller can't rely on the callback
// to learn that it is done.
TEST_F(TripUpdaterTest, AOneTripBackFillAnswersOnlyWhenItHadPlacesToFill) {
    auto bare = storedTrip("", "");
    auto complete = storedTrip("Elm St, Springfield", "Main St, Springfield");
    int bareAnswers = 0, completeAnswers = 0;
    updater().populateAddressForTrip(bare->tData_->t_id_, [&](bool) { ++bareAnswers; });
    updater().populateAddressForTrip(complete->tData_->t_id_, [&](bool) { ++completeAnswers; });
    updater().populateAddressForTrip("tdr-unknown", [&](bool) { ++completeAnswers; });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(bareAnswers, 1);
    EXPECT_EQ(completeAnswers, 0);
    EXPECT_TRUE(filled(bare));
}

TEST_F(TripUpdaterTest, AnUnnamedPlaceIsNamedAfterTheFirstPartOfItsAddress) {
    struct Case {
        const char* name;
        const char* placemarkName;
        const char* street;
        const char* town;
        const char* expectedName;
        const char* expectedAddress;
    };
    // This lies 5 km north of home, away from both places the geocoder knows, so only the case's
    // own placemark can answer.
    const CLLocationCoordinate2D kSpot = GreatCircle::destination(kHome, 0, 5000);
    const Case cases[] = {
        {"named", "City Hall", "Main St", "Springfield", "City Hall", "Main St, Springfield"},
        {"street and town", "", "Main St", "Springfield", "Main St", "Main St, Springfield"},
        {"nothing known", nullptr, nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A placemark without a name takes the part of the address before the comma: "Main St,
        // Springfield" gives "Main St".
        if (c.placemarkName) knows(kSpot, c.placemarkName, c.street, c.town);
        auto p = place(kSpot, "");
        int answers = 0;
        updater().populate_address(p, [&] { ++answers; });
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(p->name_, c.expectedName);
        EXPECT_EQ(p->address_, c.expectedAddress);
    }
}

TEST_F(TripUpdaterTest, OverlappingBackFillsEachAnswerOnceWhenTheirOwnPlacesAreFilled) {
    // Each lookup takes 5 seconds, so the requests made at 0, 2 and 4 seconds overlap while the
    // first answers are still outstanding.
    geocoder_->latency = 5;
    auto first = storedTrip("", "");
    auto second = storedTrip("", "Main St, Springfield");
    std::vector<std::string> answers;
    auto answer = [&](const std::string& who, std::vector<std::shared_ptr<TripDataEx>> trips) {
        // The name and the trips are captured by value because they are parameters of the outer
        // lambda and would be gone when the answer comes.
        return [&, who, trips](bool ok) {
            EXPECT_TRUE(ok);
            // Checked at the moment of the answer, not at the end, so a back-fill that answers
            // before its own places are stored fails here.
            for (const auto& trip : trips) EXPECT_TRUE(filled(trip)) << who;
            answers.push_back(who);
        };
    };
    updater().populateTripAddress("Day", NSDate::date(), answer("day", {first, second}));
    RunLoop::main().advance(2);
    updater().populateTripAddress("Month", NSDate::date(), answer("month", {first, second}));
    updater().populateAddressForTrip(first->tData_->t_id_, answer("first trip", {first}));
    RunLoop::main().advance(2);
    updater().populateAddressForTrip(second->tData_->t_id_, answer("second trip", {second}));
    RunLoop::main().advance(30);
    // Each request appears once, in the order it was made, even where two of them wait for the
    // same place.
    EXPECT_EQ(answers, (std::vector<std::string>{"day", "month", "first trip", "second trip"}));
}

TEST_F(TripUpdaterTest, ABackFillCopiesOnlyThePlaceIntoTheTripAsItIsStoredWhenTheAddressArrives) {
    struct Case {
        const char* name;
        bool removed;
    };
    for (const Case& c : {Case{"edited meanwhile", false}, Case{"deleted meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        geocoder_->latency = 5;
        auto trip = storedTrip("", "");
        bool answered = false;
        updater().refreshAddress("Day", NSDate::date(), [&](bool) { answered = true; });
        // The lookup is already under way with the trip as it was; this separate copy stands for a
        // change made elsewhere in the meantime.
        auto current = stored(trip);
        if (c.removed) {
            repo_->remove(current);
        } else {
            current->tData_->tripName_ = "Edited";
            current->tData_->mileageRate_ = "Charity";
            repo_->update(current);
        }
        RunLoop::main().advance(10);
        EXPECT_TRUE(answered);
        if (c.removed) {
            // The address that arrives must not bring back the deleted trip or leave a place row
            // behind.
            EXPECT_EQ(repo_->getTripCount(), 0u);
            EXPECT_EQ(rowsOf(PlaceDataRecord::entityName), 0u);
            continue;
        }
        auto row = stored(trip);
        // Saving the trip as it was when the lookup began would undo these edits, so only the
        // places may be copied into the stored row.
        EXPECT_EQ(row->tData_->tripName_, "Edited");
        EXPECT_EQ(row->tData_->mileageRate_, "Charity");
        EXPECT_EQ(row->originPlaceData_->name_, "Home");
        EXPECT_EQ(row->destinationPlaceData_->name_, "Office");
    }
}

TEST_F(TripUpdaterTest, TheTabIsTitledHomeWhenNoTitleIsGiven) {
    auto navItem = std::make_shared<UINavigationItem>();
    auto tabItem = std::make_shared<UITabBarItem>();
    updater().setNavBar(nullptr, navItem, tabItem);
    // An empty title falls back to "Home", and a given one is shown as it is; the navigation item
    // and the tab item change together.
    for (auto [title, shown] : {std::pair{"", "Home"}, std::pair{"Trips", "Trips"}}) {
        updater().updateNavTabbarTitle(title);
        EXPECT_EQ(navItem->title(), shown);
        EXPECT_EQ(tabItem->title(), shown);
    }
}

TEST_F(TripUpdaterTest, TheCurrentLocationIsTheLastKnownPositionOrZero) {
    // With no known position the result is a location at 0, 0 and not null, so callers can read
    // its coordinate without a check but can't tell it from a real position there.
    auto none = updater().getCurrentLocation();
    EXPECT_EQ(none->coordinate().latitude, 0);
    EXPECT_EQ(none->coordinate().longitude, 0);
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(kOffice.latitude, kOffice.longitude));
    auto known = updater().getCurrentLocation();
    EXPECT_EQ(known->coordinate().latitude, kOffice.latitude);
    EXPECT_EQ(known->coordinate().longitude, kOffice.longitude);
}

}  // namespace
