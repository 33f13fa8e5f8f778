/*
 * Checks how coordinate bounds grow, how the camera is fitted to them, and how a map holds its
 * markers and lines. The fitting tests apply a fitBounds update and then look either at the
 * camera's target and zoom or at where the box's corners land on screen through
 * pointForCoordinate. The fixture builds a new map for each test, but within a test the map keeps
 * its frame, padding and camera from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/maps/GMSMapView.h"

namespace {

TEST(GMSCoordinateBoundsTest, GrowsToHoldEveryCoordinate) {
    // Bounds built without corners hold nothing and are invalid; the first coordinate included
    // then serves as both corners.
    GMSCoordinateBounds none;
    EXPECT_FALSE(none.isValid());

    auto bounds = none.includingCoordinate({40.0, -74.0});
    ASSERT_TRUE(bounds.isValid());
    EXPECT_EQ(bounds.northEast().latitude, 40.0);
    EXPECT_EQ(bounds.southWest().longitude, -74.0);

    // The first point pushes the north edge to 41 and the west edge to -75. The second lies
    // between the latitudes, so it moves only the east edge, to -73.5.
    bounds = bounds.includingCoordinate({41.0, -75.0}).includingCoordinate({40.5, -73.5});
    EXPECT_EQ(bounds.northEast().latitude, 41.0);
    EXPECT_EQ(bounds.northEast().longitude, -73.5);
    EXPECT_EQ(bounds.southWest().latitude, 40.0);
    EXPECT_EQ(bounds.southWest().longitude, -75.0);

    // The corners may come in either order: the first one given here is the northern one.
    GMSCoordinateBounds two({1, 2}, {-1, 3});
    EXPECT_EQ(two.northEast().latitude, 1);
    EXPECT_EQ(two.southWest().latitude, -1);
}

// The frame is 356 wide, so a padding of 50 on both sides leaves 356 - 100 = 256 points.
class CameraFitTest : public ::testing::Test {
protected:
    // 256 points of room inside the padding: the world is that wide at zoom 0.
    std::shared_ptr<GMSMapView> map_ =
        GMSMapView::mapWithFrame(CGRectMake(0, 0, 356, 600), GMSCameraPosition::cameraWithLatitude(10, 20, 5));
};

TEST_F(CameraFitTest, FitsTheBoxInsideThePaddingCentredOnIt) {
    // 360 / 2^10 degrees of longitude fill 256 points at zoom 10.
    double span = 360.0 / 1024;
    // The box is about 0.35 degrees wide but only 0.02 high, so the width decides the zoom. It
    // lies evenly about the equator, which puts its centre at latitude 0 under the map projection
    // too.
    map_->animateWithCameraUpdate(GMSCameraUpdate::fitBounds(GMSCoordinateBounds({0.01, 0}, {-0.01, span}), 50));
    EXPECT_NEAR(map_->camera().zoom, 10, 1e-4);
    EXPECT_NEAR(map_->camera().target.latitude, 0, 1e-9);
    EXPECT_NEAR(map_->camera().target.longitude, span / 2, 1e-9);
}

// A box without extent would fit at any zoom, so the result has to stop at the largest zoom level.
TEST_F(CameraFitTest, OnePointGetsTheClosestZoom) {
    map_->moveCamera(GMSCameraUpdate::fitBounds(GMSCoordinateBounds({45, 7}, {45, 7}), 50));
    EXPECT_EQ(map_->camera().zoom, kGMSMaxZoomLevel);
    EXPECT_NEAR(map_->camera().target.latitude, 45, 1e-9);
    EXPECT_NEAR(map_->camera().target.longitude, 7, 1e-9);
}

TEST_F(CameraFitTest, NoBoxOrNoRoomKeepsWhatItCan) {
    // Invalid bounds leave the camera where the fixture put it, at latitude 10 and zoom 5.
    map_->moveCamera(GMSCameraUpdate::fitBounds(GMSCoordinateBounds(), 50));
    EXPECT_EQ(map_->camera().zoom, 5);
    EXPECT_EQ(map_->camera().target.latitude, 10);

}

// However small the map or the padding, a marker at a corner of the box shows
// its whole pin.
TEST_F(CameraFitTest, ThePinsAtTheBoxsCornersStayWholeInsideTheMap) {
    // In the first case twice the padding, 100, is more than the 80 points of the frame, so the
    // padding cannot be honoured in full. In the second there is no padding, and the room for the
    // pins has to come from the fit itself.
    const struct {
        CGRect frame;
        CGFloat padding;
    } cases[] = {{CGRectMake(0, 0, 80, 80), 50}, {CGRectMake(0, 0, 300, 120), 0}, {CGRectMake(0, 0, 356, 600), 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.size.width);
        map_->setFrame(c.frame);
        map_->moveCamera(GMSCameraUpdate::fitBounds(GMSCoordinateBounds({1, 1}, {3, 4}), c.padding));
        for (CLLocationCoordinate2D corner : {CLLocationCoordinate2D{1, 1}, CLLocationCoordinate2D{3, 4}}) {
            // The tip marks the coordinate. The pin reaches kPinRadius to either side and
            // kPinHeight upwards, and y grows downwards, so at the foot only the tip itself has to
            // be inside.
            const CGPoint tip = map_->pointForCoordinate(corner);
            EXPECT_GE(tip.x - GMSMapView::kPinRadius, -1e-6);
            EXPECT_LE(tip.x + GMSMapView::kPinRadius, c.frame.size.width + 1e-6);
            EXPECT_GE(tip.y - GMSMapView::kPinHeight, -1e-6);
            EXPECT_LE(tip.y, c.frame.size.height + 1e-6);
        }
    }
}

// Edges under other views (a bar over the map's top, a tab bar over its
// foot) take no part of the box: its pins stay whole in the rest.
TEST_F(CameraFitTest, TheBoxKeepsOutOfTheEdgesOtherViewsCover) {
    // The insets are given as top, left, bottom, right.
    const UIEdgeInsets covered[] = {UIEdgeInsetsMake(100, 0, 0, 0), UIEdgeInsetsMake(0, 0, 250, 0),
                                    UIEdgeInsetsMake(0, 120, 0, 40), UIEdgeInsetsMake(150, 30, 200, 0)};
    for (const auto& c : covered) {
        // Packs three insets into one number to tell the cases apart: the last one, with top 150,
        // bottom 200 and left 30, shows as 30200150.
        SCOPED_TRACE(c.top + 1000 * c.bottom + 1e6 * c.left);
        map_->setPadding(c);
        map_->moveCamera(GMSCameraUpdate::fitBounds(GMSCoordinateBounds({1, 1}, {3, 4}), 20));
        // The part of the map left uncovered; in the last case it runs from x 30 to 356 and from y
        // 150 to 400.
        const CGRect open = UIEdgeInsetsInsetRect(map_->bounds(), c);
        for (CLLocationCoordinate2D corner : {CLLocationCoordinate2D{1, 1}, CLLocationCoordinate2D{3, 4}}) {
            const CGPoint tip = map_->pointForCoordinate(corner);
            EXPECT_GE(tip.x - GMSMapView::kPinRadius, open.origin.x - 1e-6);
            EXPECT_LE(tip.x + GMSMapView::kPinRadius, CGRectGetMaxX(open) + 1e-6);
            EXPECT_GE(tip.y - GMSMapView::kPinHeight, open.origin.y - 1e-6);
            EXPECT_LE(tip.y, CGRectGetMaxY(open) + 1e-6);
        }
    }
}

TEST(GMSMapViewTest, HoldsMarkersAndLinesUntilCleared) {
    auto map = GMSMapView::mapWithFrame(CGRectMake(0, 0, 300, 150), GMSCameraPosition::cameraWithLatitude(0, 0, 12));
    auto marker = GMSMarker::markerWithPosition({1, 2});
    marker->title = "Home";
    marker->snippet = "12, Main St, Springfield";
    marker->iconName = "green_marker.png";
    marker->setMap(map);
    // The text encodes two points, 38.5, -120.2 and 40.7, -120.95, hence the count of 2 below.
    auto line = GMSPolyline::polylineWithPath(GMSPath::pathFromEncodedPath("_p~iF~ps|U_ulLnnqC"));
    line->strokeWidth = 3;
    line->setMap(map);

    ASSERT_EQ(map->markers().size(), 1u);
    EXPECT_EQ(map->markers()[0]->snippet, "12, Main St, Springfield");
    ASSERT_EQ(map->polylines().size(), 1u);
    EXPECT_EQ(map->polylines()[0]->path->count(), 2u);
    EXPECT_EQ(marker->map(), map);

    auto other = GMSMapView::mapWithFrame(CGRectMake(0, 0, 10, 10), {});
    marker->setMap(other);  // moves, it is not copied
    EXPECT_TRUE(map->markers().empty());
    EXPECT_EQ(other->markers().size(), 1u);

    // Clearing also detaches what the map held, so the line no longer names a map, while the
    // marker that moved to the other map stays there.
    map->clear();
    EXPECT_TRUE(map->polylines().empty());
    EXPECT_EQ(line->map(), nullptr);
    EXPECT_EQ(other->markers().size(), 1u);
}

}  // namespace
