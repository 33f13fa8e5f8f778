/*
 * Draws trips on a map and checks the markers, the route line, the camera and the number of web
 * requests. With several recorded points the line is built from them, sorted by date and thinned
 * out, and a place without coordinates is filled in from the matching end of the route. With no
 * recorded points but two located places, the route is requested from a test server, and its line
 * appears only after settling. Each drawing replaces what the map held before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/location/GreatCircle.h"
#include "store/AppConstants.h"
#include "trips/services/MapController.h"
#include "tests/trips/services/MapsWebFixture.h"

namespace {

// A zero leaves the matching decimal unset, so place(0, 0) is an unlocated place that the drawing
// may fill in. Only the coordinate holds the zeros.
std::shared_ptr<PlaceData> place(double latitude, double longitude, const char* name = "", const char* address = "") {
    auto p = std::make_shared<PlaceData>();
    if (latitude != 0) p->latitude_ = Decimal::fromDouble(latitude);
    if (longitude != 0) p->longitude_ = Decimal::fromDouble(longitude);
    p->coordinate_ = {latitude, longitude};
    p->name_ = name;
    p->address_ = address;
    return p;
}

// Only the order of the dates matters to the drawing; the base time just gives the points a common
// start.
std::shared_ptr<ZVLocation> point(CLLocationCoordinate2D c, double secondsAfterStart) {
    auto p = std::make_shared<ZVLocation>();
    p->latitude_ = c.latitude;
    p->longitude_ = c.longitude;
    p->date_ = NSDate::dateWithTimeIntervalSince1970(1710504000 + secondsAfterStart);
    return p;
}

class DrawTripTest : public MapsWebFixture {
protected:
    // The camera starts at 1, 1 with zoom 12, away from the places used here, so a test can tell
    // whether the drawing moved it.
    std::shared_ptr<GMSMapView> map_ =
        GMSMapView::mapWithFrame(CGRectMake(0, 0, 300, 150), GMSCameraPosition::cameraWithLatitude(1, 1, 12));
    // Holds no points at first, which is the state in which a drawing turns to the web service.
    std::shared_ptr<TripRouteData> route_ = std::make_shared<TripRouteData>();
    CLLocationCoordinate2D start_{40.7128, -74.006};
};

// A point is kept only if it lies about ten metres or more from the recorded point before it,
// whether or not that one was kept. The first point stays in every case.
TEST_F(DrawTripTest, TheRouteLineDropsPointsTooCloseToTheirPredecessor) {
    struct Case {
        const char* name;
        std::vector<double> steps;  // metres from each point to the next, eastwards
        std::vector<std::size_t> kept;
    };
    // In the first case point 1 is 5 m from point 0 and goes, while points 2 and 3 follow their
    // predecessors by 20 m and 40 m and stay. In the slow run point 2 is already 12 m from point
    // 0, but only 6 m from point 1, so it goes too, as do the rest. In the third, 10.01 stays and
    // 9.99 goes.
    for (const Case& c : {
             Case{"5, 20, 40", {5, 20, 40}, {0, 2, 3}},
             Case{"a slow run is dropped whole", {6, 6, 6, 6}, {0}},
             Case{"just over and under ten", {10.01, 9.99, 50}, {0, 1, 3}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<CLLocationCoordinate2D> coordinates{start_};
        // All steps lead east, so the longitude alone tells the points apart.
        for (double step : c.steps) coordinates.push_back(GreatCircle::destination(coordinates.back(), 90, step));
        route_->locations_.clear();
        // Stored newest first: the drawing sorts by date.
        for (std::size_t i = coordinates.size(); i-- > 0;)
            route_->locations_.push_back(point(coordinates[i], 60.0 * double(i)));
        // New places for each case, because the drawing writes coordinates into them and a filled
        // place would no longer count as missing.
        auto origin = place(0, 0);
        auto destination = place(0, 0);

        MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);

        // The map is shared by the cases, so a single line also shows that the previous one was
        // removed.
        ASSERT_EQ(map_->polylines().size(), 1u);
        const auto& line = *map_->polylines()[0];
        ASSERT_EQ(line.path->count(), c.kept.size());
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(line.path->coordinateAtIndex(i).longitude, coordinates[c.kept[i]].longitude) << i;
        EXPECT_TRUE(line.strokeColor->isEqual(AppConstants::app_map_route_color()));
        EXPECT_EQ(line.strokeWidth, 3);
        // Both places were missing and were taken from the ends of the route.
        EXPECT_DOUBLE_EQ(origin->longitude_->doubleValue(), coordinates.front().longitude);
        // Taken from the last recorded point even where the line dropped it: in the slow run only
        // point 0 is drawn, yet the destination is point 4.
        EXPECT_DOUBLE_EQ(destination->longitude_->doubleValue(), coordinates.back().longitude);
        EXPECT_DOUBLE_EQ(destination->coordinate_.longitude, coordinates.back().longitude);
    }
    EXPECT_TRUE(server_.requests().empty()) << "a recorded route needs no web request";
}

TEST_F(DrawTripTest, MarkersShowThePlacesAndTheCameraFitsThem) {
    auto origin = place(40.7128, -74.006, "Office", "12, Main St, Springfield");
    auto destination = place(40.758, -73.9855, "Home", "3, Elm St, ");
    // The route ends about 500 m from its start, well short of the destination, so a marker placed
    // at the end of the route would be noticed.
    route_->locations_ = {point(start_, 0), point(GreatCircle::destination(start_, 45, 500), 60)};

    MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);

    auto markers = map_->markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->iconName, "green_marker.png");
    EXPECT_EQ(markers[0]->title, "Office");
    EXPECT_EQ(markers[0]->snippet, "12, Main St, Springfield");
    EXPECT_EQ(markers[1]->iconName, "red_marker.png");
    EXPECT_DOUBLE_EQ(markers[1]->position.latitude, 40.758);
    // Given places keep their own coordinates.
    EXPECT_DOUBLE_EQ(destination->latitude_->doubleValue(), 40.758);
    const auto& camera = map_->camera();
    // The centre has to lie between the two places. A zoom strictly inside the limits shows that
    // it was fitted to them and not clamped.
    EXPECT_GT(camera.target.latitude, 40.7128);
    EXPECT_LT(camera.target.latitude, 40.758);
    EXPECT_GT(camera.zoom, kGMSMinZoomLevel);
    EXPECT_LT(camera.zoom, kGMSMaxZoomLevel);

    // Drawing again starts from a clear map.
    MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);
    EXPECT_EQ(map_->markers().size(), 2u);
    EXPECT_EQ(map_->polylines().size(), 1u);
}

// A single point is enough to locate the origin but not the destination, which stays null and
// still gets its marker. With one end missing, no route is requested either.
TEST_F(DrawTripTest, OnePointLocatesTheOriginAndDrawsNoLine) {
    route_->locations_ = {point(start_, 0)};
    auto origin = place(0, 0);
    auto destination = place(0, 0);
    MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);
    EXPECT_DOUBLE_EQ(origin->latitude_->doubleValue(), start_.latitude);
    EXPECT_TRUE(destination->isNull());
    EXPECT_EQ(map_->markers().size(), 2u);
    EXPECT_TRUE(map_->polylines().empty());
    EXPECT_DOUBLE_EQ(map_->camera().target.latitude, start_.latitude);
    // Gives a deferred request the chance to go out before the test states that there was none.
    settle();
    EXPECT_TRUE(server_.requests().empty());
}

// A null route is accepted like one without points. Both markers are added, but with nothing to
// fit, the camera keeps its starting position.
TEST_F(DrawTripTest, NothingLocatedLeavesTheCameraAlone) {
    MapController().drawMarkerWithPolyLine(map_, place(0, 0), place(0, 0), nullptr);
    EXPECT_EQ(map_->markers().size(), 2u);
    EXPECT_EQ(map_->camera().zoom, 12);
    EXPECT_EQ(map_->camera().target.latitude, 1);
    settle();
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DrawTripTest, WithoutRecordedPointsTheRouteComesFromTheWebService) {
    auto origin = place(40.7128, -74.006);
    auto destination = place(40.758, -73.9855);

    // A reply without routes is a valid answer: the request is counted and the markers stay, but
    // there is no line.
    server_.reply(kDirectionsPath, 200, R"({"routes":[]})");
    MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);
    settle();
    EXPECT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(map_->markers().size(), 2u);
    EXPECT_TRUE(map_->polylines().empty());

    server_.reply(kDirectionsPath, 200, R"({"routes":[{"overview_polyline":{"points":"_p~iF~ps|U_ulLnnqC"}}]})");
    MapController().drawMarkerWithPolyLine(map_, origin, destination, route_);
    // The markers do not wait for the service; the line does, and comes only with the settling
    // below.
    EXPECT_TRUE(map_->polylines().empty()) << "drawn before the reply";
    settle();
    ASSERT_EQ(map_->polylines().size(), 1u);
    EXPECT_EQ(map_->polylines()[0]->path->count(), 2u);
    EXPECT_EQ(map_->polylines()[0]->strokeWidth, 3);

    // Only one place located: no request.
    MapController().drawMarkerWithPolyLine(map_, origin, place(0, 0), route_);
    settle();
    // Still the two requests from the earlier drawings, one for each.
    EXPECT_EQ(server_.requests().size(), 2u);
}

}  // namespace
