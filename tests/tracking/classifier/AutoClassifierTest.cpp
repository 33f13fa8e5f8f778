/*
 * Checks which type and purpose AutoClassifier gives a new trip on the strength of trips stored
 * earlier. Most of it is a table: each row stores its history through the fixture, classifies one
 * trip and compares both fields of the answer. The remaining tests cover a trip meeting its own
 * stored record, settings changed between two classifications, and the form that answers through a
 * callback, for which the main run loop has to be run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "store/AppSettingManager.h"
#include "tests/tracking/classifier/ClassifierFixture.h"
#include "tracking/classifier/AutoClassifier.h"

namespace {

using Spot = std::optional<CLLocationCoordinate2D>;

// Places 5 km apart on a grid around the base.
const Spot kHome = spot(0);
const Spot kOffice = spot(5000);
const Spot kClinic = spot(0, 5000);
const Spot kShop = spot(5000, 5000);
const Spot kPark = spot(-5000);
// At least 5 km from the other places, so a trip that starts here can match a new one between them
// by its destination alone.
const Spot kNowhere = spot(-5000, -5000);
const Spot kMissing = std::nullopt;

// Puts a stored trip's end just inside or just outside the 300 m matching radius.
CLLocationCoordinate2D northOf(CLLocationCoordinate2D from, double meters) {
    return GreatCircle::destination(from, 0, meters);
}

struct Earlier {
    Spot from, to;
    std::string type, purpose;
    // Larger is older. Where two trips match in the same way, the one with the smaller number is
    // expected to win.
    double daysAgo;
};

struct Case {
    const char* name;
    std::vector<Earlier> history;
    Spot from, to;
    std::string type;
    // No value means that nothing matched; an empty string means that a trip matched and its
    // purpose was empty.
    std::optional<std::string> purpose;
};

class AutoClassifierTest : public ClassifierTest {
protected:
    MileagePurposeData classifyTrip(const std::string& tripId, Spot from, Spot to) {
        ZVLocationPair pair;
        // A missing end becomes a default ZVLocation, not a null pointer, so the classifier meets
        // a location without a position set.
        pair.src_ = from ? point(*from) : std::make_shared<ZVLocation>();
        pair.dest_ = to ? point(*to) : std::make_shared<ZVLocation>();
        return AutoClassifier().classify(tripId, pair);
    }
};

// The ages are chosen to work against the expected match, so that recency alone cannot explain the
// answer. In the first row the same route, 2 days old, beats the way back of 1 day ago; later a
// way back 3 days old beats a trip to the same place 1 day old, and a trip ending at the origin
// beats a newer one ending at the destination. The last rows bracket the limits: 364 days matches
// and 367 does not, 300 m matches and 300.5 m does not.
TEST_F(AutoClassifierTest, TheFirstKindOfMatchThatAppliesWins) {
    const std::vector<Earlier> commute = {{kHome, kOffice, "Business", "Work", 2}, {kOffice, kHome, "Personal", "Home", 1}};
    const Case cases[] = {
        {"home to office: the same route", commute, kHome, kOffice, "Business", "Work"},
        {"office to home: the same route, older than the way there", commute, kOffice, kHome, "Personal", "Home"},
        {"only the way back exists", {{kClinic, kHome, "Medical", "Clinic", 3}}, kHome, kClinic, "Medical", "Clinic"},
        {"a new origin, nothing ends there: the newest trip ending at the place",
         {{kHome, kOffice, "Business", "Meeting", 3}, {kPark, kOffice, "Charity", "Volunteer", 1}},
         kShop, kOffice, "Charity", "Volunteer"},
        {"the way back beats a newer trip to the same place",
         {{kOffice, kHome, "Charity", "Back", 3}, {kPark, kOffice, "Business", "Newer", 1}},
         kHome, kOffice, "Charity", "Back"},
        {"a trip ending at the origin, not starting at the end",
         {{kPark, kHome, "Medical", "From the park", 2}, {kShop, kOffice, "Business", "Shop", 1}},
         kHome, kOffice, "Medical", "From the park"},
        {"only a trip from the same origin", {{kHome, kShop, "Personal", "Errand", 1}}, kHome, kOffice, "Personal",
         "Errand"},
        {"only a trip that started at the end", {{kOffice, kShop, "Medical", "Next", 1}}, kHome, kOffice, "Medical",
         "Next"},
        {"an empty purpose is copied too", {{kHome, kOffice, "Charity", "", 1}}, kHome, kOffice, "Charity", ""},
        {"nothing nearby", {{kShop, kPark, "Medical", "Far", 1}}, kHome, kOffice, "Business", std::nullopt},
        {"no history", {}, kHome, kOffice, "Business", std::nullopt},
        {"older than 365 days", {{kHome, kOffice, "Medical", "Old", 367}}, kHome, kOffice, "Business", std::nullopt},
        {"within 365 days", {{kHome, kOffice, "Medical", "Recent", 364}}, kHome, kOffice, "Medical", "Recent"},
        {"missing places never match missing positions",
         {{kMissing, kMissing, "Charity", "Unknown", 1}}, kMissing, kMissing, "Business", std::nullopt},
        {"a destination 300 m away", {{kNowhere, northOf(*kOffice, 300), "Medical", "Near", 1}}, kShop, kOffice,
         "Medical", "Near"},
        {"a destination 300.5 m away", {{kNowhere, northOf(*kOffice, 300.5), "Medical", "Near", 1}}, kShop,
         kOffice, "Business", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty store, or the trips of the row before would match too. The calls
        // stay paired: GoogleTest's own SetUp is closed by the first TearDown here, and its final
        // TearDown closes the last SetUp.
        TearDown();
        SetUp();
        for (const Earlier& e : c.history) storeTrip(e.from, e.to, e.type, e.purpose, e.daysAgo);
        MileagePurposeData result = classifyTrip("tdr-new", c.from, c.to);
        EXPECT_EQ(result.mileage_, c.type);
        EXPECT_EQ(result.purpose_, c.purpose);
    }
}

TEST_F(AutoClassifierTest, TheNewTripNeverMatchesItself) {
    std::string self = storeTrip(kHome, kOffice, "Medical", "Self", 0);
    EXPECT_EQ(classifyTrip(self, kHome, kOffice).purpose_, std::nullopt);
    // Under another id the same stored trip does match, which shows that the empty answer above
    // came from the id and not from place or age.
    EXPECT_EQ(classifyTrip("tdr-other", kHome, kOffice).purpose_, "Self");
}

TEST_F(AutoClassifierTest, TheRadiusAndTheDefaultAreReadAtEachClassification) {
    // The short-trip set keeps the radius at 300 m.
    AppSettingManager::setIsCaptureShortTrips(true);
    // Done after the setting is changed, so that parameters held from before it are not used.
    TrackingParameters::resetInstance();
    // The end lies right at the 300 m limit, so a smaller radius would lose this match.
    storeTrip(kNowhere, northOf(*kOffice, 300), "Medical", "Near", 1);
    EXPECT_EQ(classifyTrip("tdr-new", kShop, kOffice).purpose_, "Near");

    AppSettingManager::setDefaultMileageType("Personal");
    // Neither end of the stored trip is near home or the clinic, so the answer falls back to the
    // default type just set, with no purpose.
    MileagePurposeData result = classifyTrip("tdr-new", kHome, kClinic);
    EXPECT_EQ(result.mileage_, "Personal");
    EXPECT_EQ(result.purpose_, std::nullopt);
}

TEST_F(AutoClassifierTest, TheCompletionComesOnALaterTurnOfTheMainRunLoop) {
    storeTrip(kHome, kOffice, "Charity", "Gift", 1);
    ZVLocationPair pair{point(*kHome), point(*kOffice)};
    // The callback holds this by reference and runs after the inner block has ended, so it is
    // declared outside that block.
    std::vector<MileagePurposeData> results;
    {
        AutoClassifier classifier;
        classifier.classify("tdr-new", pair, [&](const MileagePurposeData& r) { results.push_back(r); });
        // The callback must not run inside classify itself, even when the answer could be had at
        // once.
        EXPECT_TRUE(results.empty());
    }
    // The classifier is gone by now; the answer still comes.
    RunLoop::main().runUntilIdle();
    // Exactly one answer is expected, and stopping here keeps results[0] from being read when
    // there is none.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mileage_, "Charity");
    EXPECT_EQ(results[0].purpose_, "Gift");
}

}  // namespace
