/*
 * Runs a tile server on the loopback whose tiles each have one colour computed from z, x and y,
 * and sets up a 512-point map view over it. The server's handler looks at the flags and at
 * tileBody_ on every request, so a test changes the answers by setting those members between
 * draws. A draw asks for tiles, the source fetches them and the run loop brings them to the map,
 * so a loaded picture takes a draw, a wait, a run of the loop and a second draw. All sources made
 * here share one cache folder, which lets a new source stand for a restart.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapTileSource.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

// The colour the test's tile server paints tile z/x/y in.
inline RGBA8 colourOf(int z, int x, int y) {
    // Tile 1/1/0 is (90, 120, 30). The casts wrap at 256, so distant tiles can share a colour: at
    // zoom 10 red is 540, kept as 28.
    return {static_cast<std::uint8_t>(40 + 50 * z), static_cast<std::uint8_t>(30 + 90 * x),
            static_cast<std::uint8_t>(30 + 90 * y), 255};
}

// A tile of one colour, `side` pixels square.
inline std::string tilePNG(int z, int x, int y, int side = 256) {
    const RGBA8 c = colourOf(z, x, y);
    // Packed as ARGB with full alpha: tile 1/0/0 gives 0xFF5A1E1E.
    const std::uint32_t argb = 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    auto image = UIImage::imageWithPixels(side, side, 1,
                                          std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, argb));
    auto png = UIImagePNGRepresentation(image);
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// A map view of the whole world at zoom 1 over a tile server on the loopback.
class MapTilesTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        server_.setHandler([this](const LoopbackServer::Request& request, int& status, std::string& body) {
            int z = -1, x = -1, y = -1;
            // failing_ is tested first, so a server that is down answers 500 to any path;
            // otherwise a path without three numbers gets 404.
            if (failing_ || std::sscanf(request.path.c_str(), "/tiles/%d/%d/%d.png", &z, &x, &y) != 3) {
                status = failing_ ? 500 : 404;
                body = "no tile";
                return;
            }
            // notModified_ needs a validator in the request, so a tile asked for without one still
            // gets its image.
            if ((notModified_ && request.headers.count("If-None-Match")) || alwaysNotModified_) {
                status = 304;
                return;
            }
            body = tileBody_ ? tileBody_(z, x, y) : tilePNG(z, x, y);
        });
        server_.setReplyHeaders({{"Cache-Control", "max-age=3600"}, {"ETag", "\"v1\""}});
        MapTileSource::setShared(makeSource());
        map_ = GMSMapView::mapWithFrame(CGRectMake(0, 0, 512, 512), GMSCameraPosition{{0, 0}, 1});
    }
    void TearDown() override {
        // Fetches under way use server_ and the home folder, so they end, and their callbacks run,
        // before either goes away.
        if (auto source = MapTileSource::shared()) source->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        DrivloTest::TearDown();
    }
    std::shared_ptr<MapTileSource> makeSource(std::uintmax_t budget = MapTileSource::kDiskBudgetBytes) {
        return std::make_shared<MapTileSource>(server_.baseURL() + "/tiles/{z}/{x}/{y}.png", home() / "tiles", budget);
    }
    std::shared_ptr<UIImage> render() { return ViewRenderer::renderViewToImage(map_, 1); }
    // The map as drawn, kept beside the screen tests' pictures.
    static void keep(const std::shared_ptr<UIImage>& image, const std::string& name) {
        // ASSERT_TRUE returns without a value, so this function has to be void.
        auto png = UIImagePNGRepresentation(image);
        ASSERT_TRUE(png);
        std::ofstream(screen::picturePath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    // Renders, lets every tile asked for come, and renders again.
    std::shared_ptr<UIImage> renderLoaded() {
        render();
        MapTileSource::shared()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        return render();
    }
    std::size_t tileRequests() const {
        std::size_t count = 0;
        // rfind from position 0 matches only at the start of the path. Refused and 304 answers
        // count too.
        for (const auto& request : server_.requests()) count += request.path.rfind("/tiles/", 0) == 0;
        return count;
    }

    LoopbackServer server_;
    std::shared_ptr<GMSMapView> map_;
    bool failing_ = false;
    bool notModified_ = false;
    bool alwaysNotModified_ = false;                     // 304 also to a request that names no tile
    std::function<std::string(int, int, int)> tileBody_;  // in place of tilePNG
};
