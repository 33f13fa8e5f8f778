#include "tests/support/ScreenMaps.h"

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/RoadMapSource.h"
#include "tests/support/RoadDatabase.h"

namespace ScreenMaps {

namespace {
// A map wants its tiles once per picture; a few more rounds are left for
// tiles the memory budget let go meanwhile.
constexpr int kMostRounds = 6;
}  // namespace

void install() {
    RoadMapSource::setShared(
        std::make_shared<RoadMapSource>(RoadDatabase::testData("screen-area.osm"), DRIVLO_SCREEN_MAPS_DIR));
    const std::string towns = RoadDatabase::testData("screen-towns").string();
    MapGround::setPlaceNamesFolder(towns);
    // Read before any map is drawn: a picture never waits for them.
    PlaceNamesLoader::shared()->startLoading(towns);
    PlaceNamesLoader::shared()->waitUntilIdle();
    RunLoop::main().runUntilIdle();
}

void letMapsDraw() {
    auto roads = RoadMapSource::shared();
    if (!roads) return;
    for (int round = 0; round < kMostRounds; ++round) {
        ViewRenderer::renderScreenToImage();  // the maps on the screen ask for their tiles
        if (!roads->drawing()) return;
        roads->waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
}

}  // namespace ScreenMaps
