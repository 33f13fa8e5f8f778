/*
 * Checks the pictures made of a trip's two places and the full map's own route request. The
 * picture tests ask TripDetailsMap for an image, step the main run loop by hand until the delegate
 * has collected the answers, and read pin colours at computed offsets. The route tests set a
 * canned reply on the fixture's server, let FullMapView fetch, and check the line handed to the
 * completion, the query sent or the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/GMSPolyline.h"
#include "platform/maps/MKMapSnapshotter.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/MapPin.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/ui/UIScreen.h"
#include "store/AppConstants.h"
#include "trips/maps/FullMapView.h"
#include "trips/maps/TripDetailsMap.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/ScreenMaps.h"
#include "tests/trips/services/MapsWebFixture.h"

namespace {

// Records each answer in order. A failed picture is stored as a null entry, so the vector sizes
// count answers, not successes.
class Pictures : public TripDetailMapDelegate {
public:
    void didRequestOriginMap(const std::shared_ptr<UIImage>& image) override { origins.push_back(image); }
    void didRequestDestinationMap(const std::shared_ptr<UIImage>& image) override { destinations.push_back(image); }
    std::vector<std::shared_ptr<UIImage>> origins, destinations;
};

// Writes the picture as a PNG for looking at afterwards. It returns nothing because ASSERT_TRUE
// needs a void function.
void keep(const std::shared_ptr<UIImage>& image, const std::string& name) {
    auto png = UIImagePNGRepresentation(image);
    ASSERT_TRUE(png);
    std::ofstream(screen::picturePath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

// Requires full opacity, so a blended edge or shadow does not count as pin.
bool isPinRed(RGBA8 c) { return c.a == 255 && c.r > 180 && c.g < 90 && c.b < 90; }

// Whether a pin's red head lies over the point, in points of the picture.
bool pinAt(const std::shared_ptr<UIImage>& image, CGPoint tip) {
    const CGFloat scale = UIScreen::mainScreen().scale();
    // Beside the white eye, inside the head.
    const CGPoint head = CGPointMake(tip.x - MapPin::kRadius * 0.75, tip.y - MapPin::kHeight + MapPin::kRadius);
    // Samples a single pixel, after turning points into pixels: at scale 2 the point 141, 52 reads
    // pixel 282, 104. The tip must lie far enough inside the picture for the head to be in it.
    return isPinRed(image->pixelAt(static_cast<int>(head.x * scale), static_cast<int>(head.y * scale)));
}

class TripDetailsMapTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        ScreenMaps::install();
    }
    void TearDown() override {
        // Runs a further second of queued work while the fixture still stands, before the base
        // class tears it down.
        RunLoop::main().advance(1);
        // The folder is set through a static call and would otherwise carry over into the next
        // test.
        MapGround::setPlaceNamesFolder("");
        DrivloTest::TearDown();
    }
    // Runs the clock until the pictures asked for have come (the towns read
    // and the road tiles drawn meanwhile).
    void waitForPictures(std::size_t count) {
        // Gives up quietly after 100 turns, 25 seconds of loop time, so callers must assert the
        // counts themselves. Origins and destinations are added together: after one origin,
        // waiting for 2 means waiting for the destination.
        for (int turn = 0; turn < 100 && pictures_->origins.size() + pictures_->destinations.size() < count; ++turn) {
            RunLoop::main().advance(0.25);
            // Names and tiles load apart from the run loop; waiting here lets the next advance
            // deliver what they finished.
            MapGround::waitForPlaceNames();
            RoadMapSource::shared()->waitUntilIdle();
        }
    }
    std::shared_ptr<Pictures> pictures_ = std::make_shared<Pictures>();
};

}  // namespace

// Both places come back through the delegate, each once and never inside the
// call, as a picture of the frame's size with one pin standing on the place.
TEST_F(TripDetailsMapTest, EachPlaceComesBackAsAPictureWithItsPin) {
    // The town the pictures name, waited for like tiles.
    const auto names = home() / "place-names";
    std::filesystem::create_directories(names);
    std::ofstream(names / "cities.json")
        << R"([{"name": "Poreč", "lat": "45.2259", "lng": "13.5953", "country": "HR", "admin1": "18"}])";
    MapGround::setPlaceNamesFolder(names.string());
    auto maps = std::make_shared<TripDetailsMap>();
    maps->setDelegate(pictures_);
    const CGRect frame = CGRectMake(0, 0, 300, 160);
    const CLLocationCoordinate2D porec{45.2272, 13.5950};
    maps->getOriginImageFromCoordinates(porec, frame);
    EXPECT_TRUE(pictures_->origins.empty()) << "answered later, on the run loop";
    waitForPictures(1);
    // The destination lies in the origin's picture, 100 m east.
    const CLLocationCoordinate2D nearby{45.2272, 13.5963};
    maps->getDestinationImageFromCoordinates(nearby, frame);
    waitForPictures(2);
    // Runs on for the longest wait, so a second answer to either request would show up in the
    // exact counts below.
    RunLoop::main().advance(MKMapSnapshotter::kLongestWait);
    ASSERT_EQ(pictures_->origins.size(), 1u);
    ASSERT_EQ(pictures_->destinations.size(), 1u);
    auto origin = pictures_->origins[0];
    auto destination = pictures_->destinations[0];
    ASSERT_TRUE(origin && destination);
    EXPECT_EQ(maps->mapImg(), destination) << "the last picture is kept";
    const CGFloat scale = UIScreen::mainScreen().scale();
    // The frame is in points and the picture in pixels: at scale 2, 300 by 160 becomes 600 by 320.
    EXPECT_EQ(origin->pixelWidth(), static_cast<int>(300 * scale));
    EXPECT_EQ(origin->pixelHeight(), static_cast<int>(160 * scale));

    const CGPoint middle = CGPointMake(150, 80);
    EXPECT_TRUE(pinAt(origin, middle)) << "the pin's tip on the place, in the middle";
    EXPECT_TRUE(pinAt(destination, middle));
    // 0.0013 degrees of longitude are 0.26 of the 0.005-degree span.
    const CGFloat east = 300 * 0.0013 / TripDetailsMap::kSpanDegrees;
    // The offset is 300 * 0.26 = 78 points, so the destination's pin would stand at 228, 80 in the
    // origin's picture, and the origin's at 72, 80 in the destination's.
    EXPECT_FALSE(pinAt(origin, CGPointMake(150 + east, 80))) << "the destination was not asked for yet";
    EXPECT_FALSE(pinAt(destination, CGPointMake(150 - east, 80))) << "only the destination's pin";
    EXPECT_FALSE(isPinRed(origin->pixelAt(10, 10))) << "the ground around it";
    keep(origin, "origin");
    keep(destination, "destination");
}

// An empty frame must still be answered, with one null picture, so that a waiting caller is not
// left hanging.
TEST_F(TripDetailsMapTest, AFrameWithoutAreaGivesNoPictureOnce) {
    auto maps = std::make_shared<TripDetailsMap>();
    maps->setDelegate(pictures_);
    SystemLog::startCapture();
    maps->getOriginImageFromCoordinates({45.2272, 13.5950}, CGRectZero);
    // Goes one second past the longest wait, so a repeated answer after the timeout would be
    // counted too.
    RunLoop::main().advance(MKMapSnapshotter::kLongestWait + 1);
    SystemLog::stopCapture();
    ASSERT_EQ(pictures_->origins.size(), 1u);
    EXPECT_FALSE(pictures_->origins[0]);
    EXPECT_FALSE(maps->mapImg());
    ASSERT_FALSE(SystemLog::captured().empty());
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(SystemLog::captured().back().rfind("Map snapshot failed", 0), 0u);
}

namespace {
const char* kGoodReply = R"({"routes":[{"overview_polyline":{"points":"_p~iF~ps|U_ulLnnqC_mqNvxq`@"}}]})";

class FullMapRouteTest : public MapsWebFixture {
protected:
    // Returns what the completion received: one entry per call, null when there was no line. The
    // lambda writes into a local vector, so settle must see the request through before this
    // returns.
    std::vector<std::shared_ptr<GMSPolyline>> fetch() {
        auto map = FullMapView::create(CGRectMake(0, 0, 390, 844), CGRectMake(15, 400, 300, 150), nullptr, nullptr);
        std::vector<std::shared_ptr<GMSPolyline>> lines;
        map->fetchPolylineWithOrigin(std::make_shared<CLLocation>(40.7128, -74.006),
                                     std::make_shared<CLLocation>(40.758, -73.9855),
                                     [&lines](std::shared_ptr<GMSPolyline> line) { lines.push_back(line); });
        EXPECT_TRUE(lines.empty()) << "completed inside the call";
        settle();
        return lines;
    }
};
}  // namespace

// The full map's own route request: no key, a thin route-coloured line.
TEST_F(FullMapRouteTest, AGoodReplyGivesAThinRouteLineAskedWithoutTheKey) {
    server_.reply(kDirectionsPath, 200, kGoodReply);
    auto lines = fetch();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0] && lines[0]->path);
    EXPECT_EQ(lines[0]->path->count(), 3u);
    EXPECT_TRUE(lines[0]->strokeColor->isEqual(AppConstants::app_map_route_color()));
    // Width 2 is what makes the line thin.
    EXPECT_EQ(lines[0]->strokeWidth, 2);
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole query is compared, which is how a key would be noticed. Coordinates carry six
    // decimals, so 40.7128 is sent as 40.712800.
    EXPECT_EQ(requests[0].rawQuery, "&origin=40.712800,-74.006000&destination=40.758000,-73.985500&mode=driving");
}

TEST_F(FullMapRouteTest, AFailedOrEmptyReplyGivesNoLineAndAFailureIsLogged) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool logged;
    };
    // Only the HTTP error is expected in the log. A 200 reply with no routes or an unreadable body
    // gives a null line without that message.
    for (const Case& c : {Case{"server error", 500, "oops", true}, Case{"no routes", 200, R"({"routes":[]})", false},
                          Case{"not JSON", 200, "<html>", false}}) {
        SCOPED_TRACE(c.name);
        server_.reply(kDirectionsPath, c.status, c.body);
        // Capture must start afresh for each case: the first case's message, if kept, would make
        // the two later ones fail.
        SystemLog::startCapture();
        auto lines = fetch();
        SystemLog::stopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(lines[0]);
        bool logged = false;
        // The 4 is the length of the body "oops", so changing that body means changing this text.
        for (const auto& line : SystemLog::captured()) logged |= line == "Error HTTP 500 Data 4";
        EXPECT_EQ(logged, c.logged);
    }
}
