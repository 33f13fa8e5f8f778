/*
 * Checks how coordinates become names and addresses, and address texts become coordinates, through
 * MapController and ZovGeoCoder. Geocoder answers arrive on the main run loop, so a test makes its
 * call, runs the loop and only then looks at the result. Some tests install a fake as the
 * geocoder's backend and can make it fail later through the pointer they keep; the others use the
 * backend that is already in place, which answers with the coordinates as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/location/LocationService.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "tests/support/TestEnvironment.h"
#include "trips/services/MapController.h"
#include "trips/services/ZovGeoCoder.h"

namespace {

constexpr CLLocationCoordinate2D kSpot{40.7128, -74.006};

class GeocodingTest : public DrivloTest {
protected:
    // A fake geocoder that knows one placemark at kSpot.
    std::shared_ptr<FakeGeocoder> knowing(CLPlacemark placemark) {
        auto fake = std::make_shared<FakeGeocoder>();
        fake->add({kSpot, 50, std::make_shared<CLPlacemark>(std::move(placemark))});
        CLGeocoder::setBackend(fake);
        return fake;
    }

    // What one lookup delivered. The count is kept so that a missing or repeated answer shows up,
    // which the last values alone would hide.
    struct Reverse {
        int calls = 0;
        std::string name, address;
        std::shared_ptr<NSError> error;
    };
    Reverse reverse() {
        Reverse result;
        // The callback writes into a local variable by reference, so it has to run before
        // reverse() returns; advancing the loop below sees to that.
        MapController().reverseAddress(kSpot, [&result](std::string name, std::string address, auto error) {
            ++result.calls;
            result.name = name;
            result.address = address;
            result.error = error;
        });
        // One past the request timeout, so that even a geocoder that never answers has produced
        // its error by then.
        RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
        return result;
    }
};

// The address is the number, street and town joined by a comma and a space. Without a town the
// separator stays at the end: "12, Main St, ". In the third case, with no name, number or street,
// the district serves as the name and also takes the street's part in the address. An empty
// placemark gives two empty texts and no error.
TEST_F(GeocodingTest, NameAndAddressFollowThePlacemark) {
    struct Case {
        CLPlacemark placemark;
        std::string name;
        std::string address;
    };
    auto mark = [](std::string name, std::string number, std::string street, std::string district, std::string town) {
        CLPlacemark p;
        p.name = name;
        p.subThoroughfare = number;
        p.thoroughfare = street;
        p.subLocality = district;
        p.locality = town;
        return p;
    };
    for (const Case& c : {
             Case{mark("City Hall", "12", "Main St", "", "Springfield"), "City Hall", "12, Main St, Springfield"},
             Case{mark("City Hall", "12", "Main St", "", ""), "City Hall", "12, Main St, "},
             Case{mark("", "", "", "Downtown", "Springfield"), "Downtown", "Downtown, Springfield"},
             Case{mark("", "", "", "", ""), "", ""},
         }) {
        SCOPED_TRACE(c.address);
        knowing(c.placemark);
        Reverse r = reverse();
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.error, nullptr);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.address, c.address);
    }
}

TEST_F(GeocodingTest, AReverseGeocodeFillsAPlace) {
    // As the trip controller fills a new origin, here with the offline geocoder.
    auto origin = std::make_shared<PlaceData>();
    origin->latitude_ = Decimal::fromDouble(kSpot.latitude);
    origin->longitude_ = Decimal::fromDouble(kSpot.longitude);
    origin->coordinate_ = kSpot;
    // The callback holds its own shared pointer to the place, which keeps the place alive until
    // the answer arrives.
    MapController().reverseAddress(origin->coordinate_, [origin](std::string name, std::string address, auto) {
        origin->name_ = name;
        origin->address_ = address;
    });
    // Nothing is filled in during the call itself; the answer waits for the run loop.
    EXPECT_TRUE(origin->name_.empty());
    RunLoop::main().runUntilIdle();
    // No fake is installed here. The backend in place gives the coordinates with six decimals as
    // both name and address.
    EXPECT_EQ(origin->name_, "40.712800, -74.006000");
    EXPECT_EQ(origin->address_, "40.712800, -74.006000");
}

TEST_F(GeocodingTest, FailuresAreLoggedAndAnsweredOnceWithoutNameOrAddress) {
    struct Case {
        const char* name;
        bool neverAnswers;
        long code;
    };
    // An explicit failure and plain silence end alike: the timeout turns silence into a network
    // error, so the caller is answered once in both cases.
    for (const Case& c : {Case{"error", false, kCLErrorNetwork}, Case{"no answer", true, kCLErrorNetwork}}) {
        SCOPED_TRACE(c.name);
        auto fake = knowing({});
        fake->neverAnswers = c.neverAnswers;
        if (!c.neverAnswers) fake->error = NSError::errorWithDomain(kCLErrorDomain, c.code, "The network is down.");
        SystemLog::startCapture();
        Reverse r = reverse();
        auto lines = SystemLog::captured();
        // Stopped before the assertions, because a failed ASSERT leaves the test at once and would
        // otherwise leave the capture running.
        SystemLog::stopCapture();
        EXPECT_EQ(r.calls, 1);
        ASSERT_NE(r.error, nullptr);
        EXPECT_EQ(r.error->code(), c.code);
        EXPECT_EQ(r.name, "");
        EXPECT_EQ(r.address, "");
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 can match only at the beginning, so this is a prefix check; the
        // rest of the line may vary.
        EXPECT_EQ(lines[0].rfind("CLGeocoder reverseGeocodeLocation error: ", 0), 0u) << lines[0];
    }
}

// The placemark has a name, yet the result holds only the street and the town. A failure reaches
// the callback but, unlike with reverseAddress, writes nothing to the log.
TEST_F(GeocodingTest, TheMinimalAddressHasNoNameAndNoLogLine) {
    CLPlacemark p;
    p.name = "City Hall";
    p.thoroughfare = "Main St";
    p.locality = "Springfield";
    auto fake = knowing(p);
    std::vector<std::string> addresses;
    auto record = [&addresses](std::string address, auto error) {
        // Both outcomes go into one list as text, so a single comparison checks their content,
        // number and order.
        addresses.push_back(error ? "error " + std::to_string(error->code()) : address);
    };
    MapController().reverseAddressMinimal(kSpot, record);
    RunLoop::main().runUntilIdle();
    // The fake is already installed, so setting the error on it is enough to make the next lookup
    // fail.
    fake->error = NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork, "down");
    SystemLog::startCapture();
    MapController().reverseAddressMinimal(kSpot, record);
    RunLoop::main().runUntilIdle();
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(addresses, (std::vector<std::string>{"Main St, Springfield", "error 2"}));
    EXPECT_TRUE(lines.empty());
}

// Three situations in turn: no known position, a position whose address is found, and one whose
// lookup fails. The callback gets true in all of them, so it reports completion and does not tell
// whether an address was found.
TEST_F(GeocodingTest, TheProfileTakesTheLastKnownPositionAndItsAddress) {
    auto profile = std::make_shared<UserProfileData>();
    profile->latitude_ = "1.000000";
    profile->address_ = "Old Street";
    int calls = 0;
    bool answer = false;
    auto record = [&](bool ok) {
        ++calls;
        answer = ok;
    };

    // With no position there is nothing to look up, so the callback runs within the call and the
    // profile keeps its old values.
    MapController().setLatLongAddress(profile, record);  // no position known yet
    EXPECT_EQ(calls, 1) << "answers at once";
    EXPECT_TRUE(answer);
    EXPECT_EQ(profile->latitude_, "1.000000");
    EXPECT_EQ(profile->address_, "Old Street");

    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(kSpot.latitude, kSpot.longitude));
    MapController().setLatLongAddress(profile, record);
    // The coordinates are written at once as text with six decimals, while the address and the
    // callback wait for the run loop.
    EXPECT_EQ(profile->latitude_, "40.712800");
    EXPECT_EQ(profile->longitude_, "-74.006000");
    EXPECT_EQ(calls, 1) << "waits for the address";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(answer);
    EXPECT_EQ(profile->address_, "40.712800, -74.006000");

    auto failing = std::make_shared<FakeGeocoder>();
    failing->error = NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork, "down");
    CLGeocoder::setBackend(failing);
    MapController().setLatLongAddress(profile, record);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(answer);
    // A failed lookup clears the address instead of keeping the old one, which would belong to an
    // earlier lookup.
    EXPECT_EQ(profile->address_, "");
}

TEST_F(GeocodingTest, AnAddressTextGivesItsFirstPlaceOrTheError) {
    std::vector<std::shared_ptr<CLLocation>> found;
    std::vector<std::shared_ptr<NSError>> errors;
    auto record = [&](std::shared_ptr<CLLocation> location, std::shared_ptr<NSError> error) {
        found.push_back(location);
        errors.push_back(error);
    };
    // The backend in place reads a pair of numbers as a position. The second text is no such pair
    // and ends in the error for no result. Both requests are started before the loop runs, and the
    // answers are expected in the order of the calls.
    MapController().getCoordinatesFromAddressString("40.5, -73.5", record);
    MapController().getCoordinatesFromAddressString("Nowhere in particular", record);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(found.size(), 2u);
    ASSERT_NE(found[0], nullptr);
    EXPECT_EQ(found[0]->coordinate().latitude, 40.5);
    EXPECT_EQ(found[1], nullptr);
    ASSERT_NE(errors[1], nullptr);
    EXPECT_EQ(errors[1]->code(), kCLErrorGeocodeFoundNoResult);
}

// Keeps every text it is given, so a lookup that reports nothing leaves no entry.
class RecordingDelegate : public ZovGeoCoderDelegate {
public:
    std::vector<std::string> texts;
    void didFindLocation(const std::string& text) override { texts.push_back(text); }
};

// The parts that are present are joined by a bare comma, with no space and no gap for the missing
// street and town.
TEST_F(GeocodingTest, TheCommaJoinedGeocoderSkipsMissingParts) {
    CLPlacemark p;
    p.name = "City Hall";
    p.administrativeArea = "NY";
    p.country = "United States";
    auto fake = knowing(p);
    ZovGeoCoder geocoder;
    auto delegate = std::make_shared<RecordingDelegate>();
    geocoder.delegate_ = delegate;
    geocoder.convertCoordinateToLocation(kSpot);
    RunLoop::main().runUntilIdle();
    fake->error = NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork, "down");
    geocoder.convertCoordinateToLocation(kSpot);
    RunLoop::main().runUntilIdle();
    // Two lookups but one text: the failed second one is not passed on to the delegate, not even
    // as an empty string.
    EXPECT_EQ(delegate->texts, (std::vector<std::string>{"City Hall,NY,United States"}));
}

}  // namespace
