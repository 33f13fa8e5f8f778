/*
 * Exercises the small and the full trip map inside a test window. The fixture builds a small map
 * from places and a route; a test then refreshes or draws the view, settles the screen where work
 * is deferred, and reads the camera, markers, polylines or observer count. Two tests go further
 * and render the map, looking for pin and route colours near projected coordinates, which ties the
 * projection to what is painted. The route is half of a recorded GPX track, so the tests that use
 * it need that file in the shared folder.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/ViewRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/location/GpxTrackSource.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "store/PlaceData.h"
#include "tracking/recording/TripUpdater.h"
#include "trips/maps/FullMapView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A zero coordinate leaves the matching Decimal field unset, while coordinate_ still becomes 0, 0.
// The tests use placeAt(0, 0, ...) as a place without a location. Each axis is judged alone, so a
// real place on the equator or the prime meridian would come out only half located.
std::shared_ptr<PlaceData> placeAt(double latitude, double longitude, std::string name) {
    auto place = std::make_shared<PlaceData>();
    place->name_ = std::move(name);
    // Reads the stored name, since the parameter has been moved from by now.
    place->address_ = place->name_ + ", Istria";
    if (latitude != 0) place->latitude_ = Decimal::fromDouble(latitude);
    if (longitude != 0) place->longitude_ = Decimal::fromDouble(longitude);
    place->coordinate_ = {latitude, longitude};
    return place;
}

// The first half of a drive recorded with a car near Višnjan (the whole
// drive comes back to where it started), as the trip's route.
std::shared_ptr<TripRouteData> recordedDrive() {
    auto track = GpxTrackSource::fromFile(sharedDir() / "tracks" / "gpxpy_around-visnjan-with-car.gpx");
    auto route = std::make_shared<TripRouteData>();
    const auto& fixes = track->fixes();
    // Halves by number of fixes, not by distance or time: 101 fixes give the first 50. Taking them
    // all would put both pins on nearly the same spot, because the drive ends where it began.
    for (std::size_t i = 0; i < fixes.size() / 2; ++i) {
        const auto& fix = fixes[i];
        auto point = std::make_shared<ZVLocation>();
        point->date_ = fix.timestamp();
        point->latitude_ = fix.coordinate().latitude;
        point->longitude_ = fix.coordinate().longitude;
        route->locations_.push_back(point);
    }
    return route;
}

class MapViewsTest : public ScreenTestOn<DrivloTest> {
protected:
    void SetUp() override {
        ScreenTestOn<DrivloTest>::SetUp();
        TripUpdater::resetShared();
    }
    // Gives the view its places and route before it joins the window, but draws nothing: the
    // caller must still call refreshMapView. The route may be left out, and a null place is
    // accepted too, as the removal test does with its destination.
    std::shared_ptr<ZVMapSmallView> smallMap(std::shared_ptr<PlaceData> origin, std::shared_ptr<PlaceData> destination,
                                             std::shared_ptr<TripRouteData> route = nullptr) {
        auto map = ZVMapSmallView::create(CGRectMake(0, 400, window()->bounds().size.width, 240));
        map->setOriginPlaceData(std::move(origin));
        map->setDestPlaceData(std::move(destination));
        map->setTripRouteData(std::move(route));
        window()->addSubview(map);
        return map;
    }
    static std::shared_ptr<CLLocation> at(double latitude, double longitude) {
        return std::make_shared<CLLocation>(latitude, longitude);
    }
};

// Each map gets two position reports with different coordinates. The first must set the centre and
// zoom 12; the second must change nothing, so a user who has panned away is not pulled back by
// later positions.
TEST_F(MapViewsTest, WithoutLocatedPlacesBothMapsCentreOnceOnTheUserAndThenStay) {
    auto small = smallMap(placeAt(0, 0, "Nowhere"), placeAt(0, 0, "Nowhere"));
    small->refreshMapView();
    small->refreshMapView();  // observed once, however often refreshed
    screen::settle(0);
    auto map = small->mapView();
    EXPECT_TRUE(map->isMyLocationEnabled());
    EXPECT_EQ(map->myLocationObserverCount(), 1u);
    map->reportMyLocation(at(45.27, 13.72));
    EXPECT_EQ(map->camera().zoom, 12);
    EXPECT_DOUBLE_EQ(map->camera().target.latitude, 45.27);
    map->reportMyLocation(at(45.30, 13.80));
    EXPECT_DOUBLE_EQ(map->camera().target.latitude, 45.27) << "later positions do not move the camera";

    // The second rectangle is the one the full map grows from; it has no bearing on the camera
    // checked here.
    auto full = FullMapView::create(window()->bounds(), CGRectMake(15, 400, 300, 150), placeAt(0, 0, "A"),
                                    placeAt(0, 0, "B"));
    window()->addSubview(full);
    full->refreshMapView();
    screen::settle(0);
    // Both reports arrive before any check, so a latitude of 45.10 rather than 45.20 shows that
    // the first one won.
    full->mapView()->reportMyLocation(at(45.10, 13.60));
    full->mapView()->reportMyLocation(at(45.20, 13.70));
    EXPECT_EQ(full->mapView()->camera().zoom, 12);
    EXPECT_DOUBLE_EQ(full->mapView()->camera().target.latitude, 45.10);
}

TEST_F(MapViewsTest, ALocatedOriginIsDrawnAndAnUnlocatedDestinationStaysOutOfTheCamera) {
    auto small = smallMap(placeAt(45.27, 13.72, "Visnjan"), placeAt(0, 0, "Nowhere"));
    small->refreshMapView();
    screen::settle(0);
    auto map = small->mapView();
    EXPECT_EQ(map->myLocationObserverCount(), 0u) << "a drawn trip does not follow the user";
    // Both places get a marker, the unlocated one included, with the origin first. Only the camera
    // leaves the destination out: fitting 0, 0 as well would pull the centre far away, to
    // somewhere near halfway between 45.27, 13.72 and 0, 0.
    ASSERT_EQ(map->markers().size(), 2u);
    EXPECT_EQ(map->markers()[0]->iconName, "green_marker.png");
    EXPECT_NEAR(map->camera().target.latitude, 45.27, 1e-6);
    EXPECT_NEAR(map->camera().target.longitude, 13.72, 1e-6);
}

TEST_F(MapViewsTest, TheObservationGoesOnceWhenRemovedAndWhenTheMapGoes) {
    auto small = smallMap(placeAt(0, 0, ""), placeAt(0, 0, ""));
    small->refreshMapView();
    screen::settle(0);
    // Keep this handle: removeObserver leaves small->mapView() null, yet the observer count is
    // still read from the map afterwards.
    auto map = small->mapView();
    ASSERT_EQ(map->myLocationObserverCount(), 1u);
    small->removeObserver();
    small->removeObserver();  // a second removal does nothing
    EXPECT_EQ(map->myLocationObserverCount(), 0u);
    EXPECT_EQ(small->mapView(), nullptr);

    // This map is never refreshed and has a null destination, so removeObserver meets a view that
    // never began observing.
    auto never = smallMap(placeAt(45.27, 13.72, "Visnjan"), nullptr);
    never->removeObserver();  // never observed: nothing to remove, nothing breaks

    auto dropped = smallMap(placeAt(0, 0, ""), placeAt(0, 0, ""));
    dropped->refreshMapView();
    screen::settle(0);
    auto droppedMap = dropped->mapView();
    // The window holds the view as well as the local pointer, so both must let go before it is
    // destroyed. The map outlives it through droppedMap, which is what lets the count be read.
    dropped->removeFromSuperview();
    dropped.reset();
    EXPECT_EQ(droppedMap->myLocationObserverCount(), 0u) << "the view took its observation with it";
    droppedMap->reportMyLocation(at(45.0, 13.0));  // nobody left to hear it
}

TEST_F(MapViewsTest, TheFullMapGrowsOutOfTheTappedMapAndShrinksBackToItsCentre) {
    auto small = smallMap(placeAt(45.27, 13.72, "Visnjan"), placeAt(45.30, 13.75, "Porec"), recordedDrive());
    small->refreshMapView();
    screen::settle(0);
    screen::tap(small->mapView());
    auto full = screen::find<FullMapView>(window());
    ASSERT_NE(full, nullptr);
    // Converting to a null view gives window coordinates, the same space as the full map's frame.
    const CGRect start = small->mapView()->convertRect(small->mapView()->bounds(), nullptr);
    EXPECT_EQ(full->kRectFrame(), start);
    // Read straight after the tap, with no time run: the frame already has its final value, while
    // kRectFrame keeps the rectangle to shrink back to.
    EXPECT_EQ(full->frame(), window()->bounds());
    EXPECT_EQ(full->titleLabel()->text(), "Map Details");
    // The route is drawn with a delay, so the polylines can be checked only after this half
    // second.
    screen::settle(0.5);
    EXPECT_FALSE(full->mapView()->polylines().empty()) << "drawn 0.5 s later";

    full->closeButtonTapped();
    // Closing aims at an empty rectangle in the middle of the start. A start of 15, 400, 300, 150
    // would give 165, 475, 0, 0.
    EXPECT_EQ(full->frame(), CGRectMake(CGRectGetMidX(start), CGRectGetMidY(start), 0, 0));
    // Leaving the window and letting go of the map happen when closing has finished, so both are
    // checked only after settling.
    screen::settle();
    EXPECT_EQ(full->superview(), nullptr);
    EXPECT_EQ(full->mapView(), nullptr);
}

TEST_F(MapViewsTest, ARenderedTripMapShowsTheRouteDrivenAndItsTwoPins) {
    auto route = recordedDrive();
    ASSERT_GT(route->locations_.size(), 10u);
    auto full = FullMapView::create(window()->bounds(), CGRectMake(15, 400, 300, 150), placeAt(0, 0, ""),
                                    placeAt(0, 0, ""));
    full->setTripRouteData(route);
    window()->addSubview(full);
    // Called directly instead of through refreshMapView, so the polyline and markers can be
    // checked at once without settling.
    full->drawMarkerWithPolyLine();
    auto map = full->mapView();
    ASSERT_EQ(map->polylines().size(), 1u);
    ASSERT_EQ(map->markers().size(), 2u) << "the places took the route's ends";
    const auto path = screen::render();

    // The route's colour shows on the drawn map, and so do both pins.
    auto image = ViewRenderer::renderViewToImage(map, 1);
    // Rendered at scale 1, one pixel is one point, so the results of pointForCoordinate can index
    // the image directly.
    ASSERT_NE(image, nullptr);
    // Tries the 7 by 7 pixels around the point and skips those outside the image. The slack
    // absorbs rounding to whole pixels and softened edges.
    auto colourNear = [&](CGPoint point, auto accept) {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const int x = static_cast<int>(point.x) + dx, y = static_cast<int>(point.y) + dy;
                if (x >= 0 && y >= 0 && x < image->pixelWidth() && y < image->pixelHeight() && accept(image->pixelAt(x, y)))
                    return true;
            }
        return false;
    };
    // Blue separates the route from the red pin: the route needs more than 180 and the pin less
    // than 90, so no pixel can count as both.
    auto isRoute = [](RGBA8 c) { return c.r > 200 && c.g < 100 && c.b > 180; };
    auto isGreen = [](RGBA8 c) { return c.g > 140 && c.r < 100; };
    auto isRed = [](RGBA8 c) { return c.r > 180 && c.g < 90 && c.b < 90; };
    const auto& coordinates = map->polylines()[0]->path->coordinates();
    // Looks at the middle of the line, since a pin may cover its ends.
    EXPECT_TRUE(colourNear(map->pointForCoordinate(coordinates[coordinates.size() / 2]), isRoute));
    const CGPoint origin = map->pointForCoordinate(map->markers()[0]->position);
    const CGPoint destination = map->pointForCoordinate(map->markers()[1]->position);
    // A marker's position is the pin's tip and y grows downwards, so 6 less lands in the body.
    // With the slack of 3 the search covers 3 to 9 points above the tip.
    EXPECT_TRUE(colourNear(CGPointMake(origin.x, origin.y - 6), isGreen));
    EXPECT_TRUE(colourNear(CGPointMake(destination.x, destination.y - 6), isRed));

    // The picture waited for the road map: the road through Višnjan shows in
    // its yellow, not the bare ground.
    auto picture = UIImage::imageWithContentsOfFile(path.string());
    ASSERT_NE(picture, nullptr);
    long yellow = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            // The cap on blue keeps white and light grey out: a grey with red above 240 has blue
            // above 240 too.
            const RGBA8 c = picture->pixelAt(x, y);
            // The condition is a bool, so each matching pixel adds 1.
            yellow += c.r > 240 && c.g > 215 && c.g < 240 && c.b < 170;
        }
    EXPECT_GT(yellow, 5000) << "the secondary road's pixels";
}

// With the mouse, as in the window: a drag pans the full map, the wheel zooms
// it; the small map does not zoom. The trip's places are where its drive
// started and ended, so the pins stay on the route's ends wherever the map goes.
TEST_F(MapViewsTest, TheFullMapPansAndZoomsUnderTheMouse) {
    auto route = recordedDrive();
    const auto& first = *route->locations_.front();
    const auto& last = *route->locations_.back();
    auto full = FullMapView::create(window()->bounds(), CGRectMake(15, 400, 300, 150),
                                    placeAt(first.latitude_, first.longitude_, "Visnjan"),
                                    placeAt(last.latitude_, last.longitude_, "Visnjan, north"));
    full->setTripRouteData(route);
    window()->addSubview(full);
    full->drawMarkerWithPolyLine();
    screen::settle();
    auto map = full->mapView();
    ASSERT_EQ(map->markers().size(), 2u);
    // On the drawn map, each pin's tip meets the route's end, under the bar's
    // padding too; the pin may hide the last few metres of the line.
    auto pinsOnRouteEnds = [&] {
        auto image = ViewRenderer::renderViewToImage(map, 1);
        // ASSERT_NE returns from this lambda only, not from the test, and it needs the lambda to
        // return nothing.
        ASSERT_NE(image, nullptr);
        // The reach varies by caller: 1 searches 3 by 3 pixels for the pin, while the route gets a
        // much wider square.
        auto colourNear = [&](CGPoint point, int reach, auto accept) {
            for (int dx = -reach; dx <= reach; ++dx)
                for (int dy = -reach; dy <= reach; ++dy) {
                    const int x = static_cast<int>(point.x) + dx, y = static_cast<int>(point.y) + dy;
                    if (x >= 0 && y >= 0 && x < image->pixelWidth() && y < image->pixelHeight() &&
                        accept(image->pixelAt(x, y)))
                        return true;
                }
            return false;
        };
        auto isRoute = [](RGBA8 c) { return c.r > 200 && c.g < 100 && c.b > 180; };
        auto isGreen = [](RGBA8 c) { return c.g > 140 && c.r < 100; };
        auto isRed = [](RGBA8 c) { return c.r > 180 && c.g < 90 && c.b < 90; };
        int shown = 0;
        // The unary plus turns each lambda into a plain function pointer. Without it the two pairs
        // would have different types and could not share one braced list.
        for (const auto& [end, isPin] : {std::pair{first, +isGreen}, std::pair{last, +isRed}}) {
            const CGPoint tip = map->pointForCoordinate({end.latitude_, end.longitude_});
            // Ends outside the map, or within 10 points of its edge, are skipped, because their
            // pins may be cut off.
            if (!CGRectContainsPoint(CGRectInset(map->bounds(), 10, 10), tip)) continue;  // panned away
            ++shown;
            // The pin can cover the last stretch of line, so the search reaches past its full
            // height.
            const int reach = static_cast<int>(GMSMapView::kPinHeight) + 3;
            EXPECT_TRUE(colourNear(tip, reach, isRoute)) << tip.x << ", " << tip.y;
            EXPECT_TRUE(colourNear(CGPointMake(tip.x, tip.y - 6), 1, isPin)) << tip.x << ", " << tip.y;
        }
        // Without this, a map panned away from both ends would pass with nothing checked.
        EXPECT_GT(shown, 0);
    };
    pinsOnRouteEnds();
    // Every pin whole inside the map, clear of the bar over its top.
    auto pinsInside = [&] {
        // The upper limit is the bar's lower edge, not the map's top, because the bar covers that
        // strip. An empty marker list would return true, so the count of two asserted earlier
        // matters.
        const CGFloat barBottom = CGRectGetMaxY(full->navView()->frame());
        for (const auto& marker : map->markers()) {
            const CGPoint tip = map->pointForCoordinate(marker->position);
            // The tip is the middle of the pin's bottom edge: the box runs one radius to each side
            // and one pin height up.
            const CGRect pin = CGRectMake(tip.x - GMSMapView::kPinRadius, tip.y - GMSMapView::kPinHeight,
                                          2 * GMSMapView::kPinRadius, GMSMapView::kPinHeight);
            const CGRect area = map->bounds();
            if (pin.origin.x < area.origin.x || CGRectGetMaxX(pin) > CGRectGetMaxX(area) || pin.origin.y < barBottom ||
                CGRectGetMaxY(pin) > CGRectGetMaxY(area))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(pinsInside());
    screen::render("fitted");

    // Copied before the gestures, so the later zoom is compared with the fitted one.
    const GMSCameraPosition fitted = map->camera();
    const CGPoint middle = CGPointMake(CGRectGetMidX(map->bounds()), CGRectGetMidY(map->bounds()));
    const CGPoint origin = map->pointForCoordinate(map->markers()[0]->position);
    PointerTouchInterpreter pointer;
    pointer.began(middle);
    pointer.moved(CGPointMake(middle.x + 120, middle.y - 150));
    pointer.ended(CGPointMake(middle.x + 120, middle.y - 150));
    // The same coordinate is projected before and after the drag. Moving 120 right and 150 up must
    // shift it by exactly that, within half a point.
    const CGPoint moved = map->pointForCoordinate(map->markers()[0]->position);
    EXPECT_NEAR(moved.x, origin.x + 120, 0.5) << "the map followed the pointer";
    EXPECT_NEAR(moved.y, origin.y - 150, 0.5);
    EXPECT_TRUE(PointerTouchInterpreter::wheel(middle, 0, 1));
    EXPECT_GT(map->camera().zoom, fitted.zoom);
    // After panning and zooming one end may have left the map; the helper skips it but still
    // demands the other.
    pinsOnRouteEnds();
    screen::render("panned and zoomed");

    // Added last, so it lies over the full map and receives the wheel turned at its centre.
    auto small = smallMap(placeAt(45.27, 13.72, "Visnjan"), placeAt(45.30, 13.75, "Porec"), recordedDrive());
    small->refreshMapView();
    // Lets drawing and the camera fit finish first; otherwise a late fit could change the zoom and
    // look like the wheel's work.
    screen::settle(0.5);
    const float zoom = small->mapView()->camera().zoom;
    const CGRect smallFrame = small->mapView()->convertRect(small->mapView()->bounds(), nullptr);
    PointerTouchInterpreter::wheel(CGPointMake(CGRectGetMidX(smallFrame), CGRectGetMidY(smallFrame)), 0, 2);
    EXPECT_EQ(small->mapView()->camera().zoom, zoom) << "its zoom gestures are off";
}

}  // namespace
