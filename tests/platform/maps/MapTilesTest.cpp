/*
 * Checks what the map view and the snapshotter draw as tiles arrive, go stale or fail, and how
 * many requests that costs. The pictures are read pixel by pixel against the fixture's tile
 * colours, so a tile in the wrong place shows as a wrong colour. Time passes only when a test
 * advances the run loop, which makes expiry, retry and the longest wait exact. Request counts are
 * running totals over a test, so each expected number includes the requests made before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/maps/MKMapSnapshotter.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/MapTileSource.h"
#include "platform/maps/PlaceIndex.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/WebMercator.h"
#include "tests/platform/maps/MapTilesFixture.h"
#include "tests/support/RoadDatabase.h"

namespace {

TEST_F(MapTilesTest, TilesAreDrawnAtTheirPlacesAtTwoZoomLevels) {
    auto blank = render();
    EXPECT_NE(blank->pixelAt(128, 128), colourOf(1, 0, 0)) << "the ground while the tiles load";
    // Cleared after the first draw, so that the flag seen further down can come only from the
    // arriving tiles.
    map_->clearNeedsDisplay();
    MapTileSource::shared()->waitUntilIdle();
    // Counted before the run loop runs: the requests have gone out although the map has not yet
    // taken in the answers.
    EXPECT_EQ(tileRequests(), 4u) << "the four tiles of zoom 1";
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(map_->needsDisplay()) << "the map is drawn again when its tiles came";
    auto image = render();
    // At zoom 1 the view shows the whole world: tile x across, tile y down.
    EXPECT_EQ(image->pixelAt(128, 128), colourOf(1, 0, 0));
    // Each tile covers 256 pixels, so 128 and 384 are the middles of the two columns and rows.
    // Swapped x and y would give (90, 30, 120) here in place of (90, 120, 30).
    EXPECT_EQ(image->pixelAt(384, 128), colourOf(1, 1, 0));
    EXPECT_EQ(image->pixelAt(128, 384), colourOf(1, 0, 1));
    EXPECT_EQ(image->pixelAt(384, 384), colourOf(1, 1, 1));
    for (const auto& request : server_.requests()) {
        auto agent = request.headers.find("User-Agent");
        ASSERT_NE(agent, request.headers.end());
        EXPECT_NE(agent->second.find("Drivlo"), std::string::npos);
    }

    // At zoom 2 the middle four of sixteen tiles fill the view.
    map_->setCamera(GMSCameraPosition{{0, 0}, 2});
    // The world is now 1024 points wide and the view shows 256 to 768 of it. Pixel 128 is world
    // point 384, and 384 / 256 puts it in tile 1.
    image = renderLoaded();
    EXPECT_EQ(image->pixelAt(128, 128), colourOf(2, 1, 1));
    EXPECT_EQ(image->pixelAt(384, 128), colourOf(2, 2, 1));
    EXPECT_EQ(image->pixelAt(384, 384), colourOf(2, 2, 2));
    // Four for each zoom: neither tiles outside the view nor those of zoom 1 are asked for again.
    EXPECT_EQ(tileRequests(), 8u);
    // Pins and lines are drawn over the tiles.
    auto marker = std::make_shared<GMSMarker>();
    marker->position = {0, 0};
    marker->iconName = "green";
    marker->setMap(map_);
    image = render();
    // The marker's coordinate is the view's centre, pixel (256, 256); 17 pixels above it lies
    // inside the pin's head.
    EXPECT_EQ(image->pixelAt(256, 256 - 17), (RGBA8{255, 255, 255, 255})) << "the pin's white eye";
    keep(image, "zoom2");
}

TEST_F(MapTilesTest, TheDiskCacheServesASecondViewWithoutARequestAndKeepsToItsBudget) {
    renderLoaded();
    ASSERT_EQ(tileRequests(), 4u);
    // A new start of the application: nothing in memory, the tiles on disk.
    MapTileSource::setShared(makeSource());
    // One draw without a wait: the tiles on disk have to be in this very picture.
    auto image = render();
    EXPECT_EQ(tileRequests(), 4u);
    EXPECT_EQ(image->pixelAt(384, 384), colourOf(1, 1, 1));

    // A budget of about two tiles keeps about two.
    const auto oneTile = MapTileSource::shared()->diskCache().sizeOnDisk() / 4;
    // Emptied before the new source is made, so that only tiles stored under the small budget are
    // measured.
    std::filesystem::remove_all(home() / "tiles");
    MapTileSource::setShared(makeSource(2 * oneTile + oneTile / 2));
    renderLoaded();
    EXPECT_LE(MapTileSource::shared()->diskCache().sizeOnDisk(), 2 * oneTile + oneTile / 2);
    // Without this lower bound a cache that kept nothing would pass as well.
    EXPECT_GT(MapTileSource::shared()->diskCache().sizeOnDisk(), 0u);
}

TEST_F(MapTilesTest, ATileIsAskedForAgainOnlyWhenItsServerSaysItIsStale) {
    renderLoaded();
    ASSERT_EQ(tileRequests(), 4u);
    // One second short of the server's max-age of 3600; the two seconds added below bring the age
    // to 3601.
    RunLoop::main().advance(3599);
    renderLoaded();
    EXPECT_EQ(tileRequests(), 4u) << "fresh for the hour the server gave";
    RunLoop::main().advance(2);
    // A 304 has no body, so the colour checked below can come only from the tile already kept.
    notModified_ = true;
    auto image = renderLoaded();
    ASSERT_EQ(tileRequests(), 8u) << "stale: each tile asked again";
    // Held in a local so that the iterator into its last request stays valid for the checks.
    const auto requests = server_.requests();
    auto revalidation = requests.back().headers.find("If-None-Match");
    ASSERT_NE(revalidation, requests.back().headers.end());
    EXPECT_EQ(revalidation->second, "\"v1\"");
    EXPECT_EQ(image->pixelAt(384, 384), colourOf(1, 1, 1)) << "the unchanged tile still shows";
    renderLoaded();
    EXPECT_EQ(tileRequests(), 8u) << "fresh again after the server said it is unchanged";

    // "no-store": kept in memory only.
    std::filesystem::remove_all(home() / "tiles");
    server_.setReplyHeaders({{"Cache-Control", "no-store"}});
    MapTileSource::setShared(makeSource());
    renderLoaded();
    EXPECT_EQ(MapTileSource::shared()->diskCache().sizeOnDisk(), 0u);
}

TEST_F(MapTilesTest, WithoutTilesTheMapShowsTheTownsNearTheView) {
    const auto names = home() / "place-names";
    std::filesystem::create_directories(names);
    std::ofstream(names / "cities.json") << R"([
      {"name": "Pula", "lat": "44.86833", "lng": "13.84806", "country": "HR", "admin1": "18"},
      {"name": "Rovinj", "lat": "45.08111", "lng": "13.63861", "country": "HR", "admin1": "18"},
      {"name": "Tokyo", "lat": "35.6895", "lng": "139.69171", "country": "JP", "admin1": "40"}])";
    MapGround::setPlaceNamesFolder(names.string());
    failing_ = true;
    // Both Pula and Rovinj lie in this view; their dots are looked for where the map itself
    // projects their coordinates.
    map_->setCamera(GMSCameraPosition{{44.95, 13.75}, 9});
    // This draw sends the tile requests that fail. Names, answers and callbacks are all settled
    // before the second draw, the one that is examined.
    render();
    MapGround::waitForPlaceNames();
    MapTileSource::shared()->waitUntilIdle();
    RunLoop::main().runUntilIdle();
    auto image = render();
    // The number depends on how the view cuts the tiles at this camera, so it is remembered rather
    // than written out.
    const std::size_t asked = tileRequests();
    EXPECT_GT(asked, 0u);
    const CGPoint pula = map_->pointForCoordinate({44.86833, 13.84806});
    const RGBA8 dot = image->pixelAt(static_cast<int>(pula.x), static_cast<int>(pula.y));
    EXPECT_LT(dot.r, 140) << "a dark dot where Pula is";
    const CGPoint rovinj = map_->pointForCoordinate({45.08111, 13.63861});
    EXPECT_LT(image->pixelAt(static_cast<int>(rovinj.x), static_cast<int>(rovinj.y)).r, 140);
    // Beside the dot, its name: some dark pixels in the label's box.
    int dark = 0;
    // A box of 32 by 12 pixels, starting 8 to the right of the dot's centre so that the dot is not
    // taken for lettering.
    for (int x = 8; x < 40; ++x)
        for (int y = -6; y < 6; ++y)
            dark += image->pixelAt(static_cast<int>(pula.x) + x, static_cast<int>(pula.y) + y).r < 150;
    EXPECT_GT(dark, 10);
    keep(image, "towns");
    // A failed server is left alone for a while.
    renderLoaded();
    // The clock has not moved since the failure, so this further pair of draws must add no
    // request.
    EXPECT_EQ(tileRequests(), asked);
    // Just past the retry time. The server is mended before the next draw, so the new requests
    // succeed.
    RunLoop::main().advance(MapTileSource::kRetrySeconds + 1);
    failing_ = false;
    image = renderLoaded();
    EXPECT_GT(tileRequests(), asked);
    // At zoom 9 a tile's red is 490, wrapped to 234, well above the limit that the dark dot stays
    // under.
    EXPECT_GT(image->pixelAt(static_cast<int>(pula.x), static_cast<int>(pula.y)).r, 140) << "tiles now, no towns";
}

// The tile server's tiles come first; where it has none (here: it fails), the
// roads of the map data are drawn.
TEST_F(MapTilesTest, TheServersTilesComeFirstAndTheExtractsRoadsWhereItHasNone) {
    RoadMapSource::setShared(
        std::make_shared<RoadMapSource>(RoadDatabase::testData("istria.osm"), home() / "Library" / "Caches" / "MapRoads"));
    map_->setCamera(GMSCameraPosition{{45.0, 13.8}, 10});
    auto renderBoth = [&] {
        // A draw made after the first answers may ask for more, such as roads where tiles failed,
        // so one round of waiting may not be enough.
        for (int round = 0; round < 3; ++round) {
            render();
            MapTileSource::shared()->waitUntilIdle();
            RoadMapSource::shared()->waitUntilIdle();
            RunLoop::main().runUntilIdle();
        }
        return render();
    };
    // The road between Vodnjan and Bale, half way.
    const CGPoint onRoad = map_->pointForCoordinate({(44.98000 + 45.01000) / 2, (13.83500 + 13.81000) / 2});
    const int z = 10;
    const CGPoint world = WebMercator::worldPoint(map_->coordinateForPoint(onRoad));
    // Zoom 10 has 1024 tiles a side and the world point runs to 256, hence the factor 4: longitude
    // 13.8225 gives x = 137.8, tile 551.
    const RGBA8 tileColour = colourOf(z, static_cast<int>(world.x * 4), static_cast<int>(world.y * 4));
    auto image = renderBoth();
    EXPECT_EQ(image->pixelAt(int(onRoad.x), int(onRoad.y)), tileColour) << "the server's tile over the road";

    // The server fails before the new source exists, and that source starts without tiles in
    // memory. With the folder emptied too, no earlier tile can cover the road.
    failing_ = true;
    MapTileSource::setShared(makeSource());
    std::filesystem::remove_all(home() / "tiles");
    image = renderBoth();
    const RGBA8 road = image->pixelAt(int(onRoad.x), int(onRoad.y));
    EXPECT_NE(road, tileColour);
    // A zoom 10 tile has red 28, so red above 200 cannot be the server's tile.
    EXPECT_TRUE(road.r > 200 && road.b < 200) << "the primary road's colour where the server has no tile";
}

}  // namespace

// A snapshot waits on the run loop for the tiles it lacks and draws them; a
// region that cannot be drawn fails with an error, once.
TEST_F(MapTilesTest, ASnapshotWaitsForItsTilesAndDrawsThem) {
    MKMapSnapshotOptions options;
    // The whole world at zoom 1 fills a 512-point square.
    options.region = MKCoordinateRegionMake({0, 0}, MKCoordinateSpanMake(170.1022, 360));
    options.size = CGSizeMake(512, 512);
    options.scale = 1;
    EXPECT_NEAR(MKMapSnapshotter::zoomForRegion(options.region, options.size), 1, 1e-3);
    int completions = 0;
    std::shared_ptr<MKMapSnapshot> shot;
    // The test keeps no hold on the snapshotter, so the pending work has to keep it alive until
    // the handler has run.
    MKMapSnapshotter::create(options)->startWithCompletionHandler([&](auto snapshot, auto error) {
        ++completions;
        shot = snapshot;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(completions, 0) << "never inside the start call";
    // Each turn lets the snapshotter look again and then lets its fetches finish. The limit of 20
    // makes a snapshot that never completes fail below instead of hanging the test.
    for (int turn = 0; turn < 20 && !completions; ++turn) {
        RunLoop::main().advance(MKMapSnapshotter::kRetrySeconds);
        MapTileSource::shared()->waitUntilIdle();
    }
    // Runs on past the longest wait, so that a second completion from a leftover timer would show
    // in the count.
    RunLoop::main().advance(MKMapSnapshotter::kLongestWait);
    ASSERT_EQ(completions, 1);
    ASSERT_TRUE(shot && shot->image());
    EXPECT_EQ(shot->image()->pixelAt(128, 128), colourOf(1, 0, 0)) << "the tiles, not the ground drawn while they load";
    EXPECT_EQ(shot->image()->pixelAt(384, 384), colourOf(1, 1, 1));
    const CGPoint middle = shot->pointForCoordinate({0, 0});
    EXPECT_NEAR(middle.x, 256, 1e-6);
    EXPECT_NEAR(middle.y, 256, 1e-6);

    // A width of zero leaves nothing to draw. The handler must get an error and no snapshot, and
    // the count shows that it runs once.
    options.size = CGSizeMake(0, 100);
    int failures = 0;
    MKMapSnapshotter::create(options)->startWithCompletionHandler([&](auto snapshot, auto error) {
        ++failures;
        EXPECT_FALSE(snapshot);
        EXPECT_TRUE(error);
    });
    RunLoop::main().advance(1);
    EXPECT_EQ(failures, 1);
}

// With the tile server down the snapshot does not wait for ever: it completes
// with the plain ground after its longest wait.
TEST_F(MapTilesTest, ASnapshotWhoseTilesNeverComeEndsWithTheGround) {
    failing_ = true;
    MKMapSnapshotOptions options;
    options.region = MKCoordinateRegionMake({48.8566, 2.3522}, MKCoordinateSpanMake(0.005, 0.005));
    options.size = CGSizeMake(200, 100);
    options.scale = 2;
    int completions = 0;
    std::shared_ptr<MKMapSnapshot> shot;
    MKMapSnapshotter::create(options)->startWithCompletionHandler([&](auto snapshot, auto) {
        ++completions;
        shot = snapshot;
    });
    // Read from the clock that advance moves, so the wait is measured in virtual seconds and costs
    // little real time.
    const double start = Clock::current().now();
    // Twice the longest wait is the limit: a snapshot that never ends leaves the loop with no
    // completion and fails the check below.
    while (!completions && Clock::current().now() - start < 2 * MKMapSnapshotter::kLongestWait) {
        RunLoop::main().advance(MKMapSnapshotter::kRetrySeconds);
        MapTileSource::shared()->waitUntilIdle();
    }
    ASSERT_EQ(completions, 1);
    // Ending sooner would mean that the snapshot gave up on its tiles before their time was over.
    EXPECT_GE(Clock::current().now() - start, MKMapSnapshotter::kLongestWait);
    ASSERT_TRUE(shot && shot->image());
    // 200 by 100 points at scale 2.
    EXPECT_EQ(shot->image()->pixelWidth(), 400);
    EXPECT_EQ(shot->image()->pixelHeight(), 200);
}
