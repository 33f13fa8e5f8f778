// What a tile server's answers, sane or not, make the map ask of it over time
// (on the virtual clock), and what they leave in the disk cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/MapTileSource.h"
#include "tests/platform/maps/MapTilesFixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
namespace fs = std::filesystem;

class MapTileRequestsTest : public MapTilesTest {
protected:
    // A fresh start on an empty cache.
    void restartEmpty() {
        MapTileSource::shared()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        fs::remove_all(home() / "tiles");
        MapTileSource::setShared(makeSource());
    }
    // The map shown for `seconds`, drawn every `step`, with every answer taken in as it comes.
    void showFor(double seconds, double step) {
        for (double shown = 0; shown < seconds; shown += step) {
            render();
            MapTileSource::shared()->waitUntilIdle();
            RunLoop::main().runUntilIdle();
            RunLoop::main().advance(step);
        }
    }
};

void appendTo(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
}

// Light grey images of any size, as a server may send them.
std::string pngOf(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 200);
    std::string out;
    stbi_write_png_to_func(appendTo, &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

std::string jpegOf(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 200);
    std::string out;
    stbi_write_jpg_to_func(appendTo, &out, width, height, 3, rgb.data(), 90);
    return out;
}

// However the headers say a tile is stale at once, and when the server says
// "not modified" to a tile the map does not have, a shown tile is asked for
// about once a minute, not at every frame.
TEST_F(MapTileRequestsTest, AShownTileIsAskedForAtMostOnceAMinuteWhateverTheHeadersSay) {
    struct Case {
        const char* what;
        std::multimap<std::string, std::string> headers;
        bool alwaysNotModified = false;
    };
    const Case cases[] = {
        {"no-cache", {{"Cache-Control", "no-cache"}}},
        {"no-cache, no-store", {{"Cache-Control", "no-cache, no-store"}}},
        {"max-age=0", {{"Cache-Control", "max-age=0"}, {"ETag", "\"v1\""}}},
        {"negative max-age", {{"Cache-Control", "max-age=-5"}}},
        {"max-age NaN", {{"Cache-Control", "public, max-age=nan"}}},
        {"unreadable Expires", {{"Expires", "the day after tomorrow"}}},
        {"Expires in the past", {{"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"}}},
        {"not modified, no tile kept", {{"Cache-Control", "max-age=3600"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.setReplyHeaders(c.headers);
        alwaysNotModified_ = c.alwaysNotModified;
        restartEmpty();
        const auto before = tileRequests();
        // Two and a half minutes, drawn every ten seconds: the four tiles at 0, 60 and 120 s.
        showFor(150, 10);
        const auto asked = tileRequests() - before;
        EXPECT_LE(asked, 12u);
        EXPECT_GE(asked, 8u) << "a stale tile is still asked for again";
    }
}

// A max-age past what a double or the cache can hold is kept as the longest
// freshness, one that is not a number of seconds as none left; either way the
// record written reads back after a restart.
TEST_F(MapTileRequestsTest, AMaxAgeOfAnyTextLeavesACacheThatReadsBack) {
    struct Case {
        const char* maxAge;
        bool freshADayLater;
    };
    const Case cases[] = {
        {"inf", false},          {"-inf", false}, {"nan", false},
        {"1e999", false},        {"0x10", false}, {"\"86400\"", false},
        {"99999999999999999999999", true},       {"172800", true},
        {"\"172800\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxAge);
        server_.setReplyHeaders({{"Cache-Control", std::string("max-age=") + c.maxAge}, {"ETag", "\"v1\""}});
        restartEmpty();
        const auto before = tileRequests();
        renderLoaded();
        ASSERT_EQ(tileRequests() - before, 4u);
        std::ifstream record(home() / "tiles" / "1-0-0.json");
        const auto written = nlohmann::json::parse(record, nullptr, false);
        ASSERT_TRUE(written.is_object());
        EXPECT_TRUE(written["fresh_until"].is_number());
        // The next start, a day later.
        MapTileSource::setShared(makeSource());
        RunLoop::main().advance(86400);
        renderLoaded();
        EXPECT_EQ(tileRequests() - before, c.freshADayLater ? 4u : 8u);
    }
    // A record claiming a time no reply could give is not believed: that tile is asked for again at the next start.
    server_.setReplyHeaders({{"Cache-Control", "max-age=3600"}});
    restartEmpty();
    renderLoaded();
    std::ofstream(home() / "tiles" / "1-0-0.json", std::ios::trunc) << R"({"fresh_until": 1e300})";
    MapTileSource::setShared(makeSource());
    const auto before = server_.requests().size();
    renderLoaded();
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().path, "/tiles/1/0/0.png");
}

// An ETag or Last-Modified that is not UTF-8 is kept and sent back byte for
// byte when the tile is asked for again, also after a restart.
TEST_F(MapTileRequestsTest, ValidatorsThatAreNotUtf8AreSentBackAsTheyCame) {
    const std::string etag = "\"\xff\xfe\x80v1\"";
    const std::string lastModified = "Fri, 15 Mar 2024 12:00:00 GMT \xe9";
    server_.setReplyHeaders({{"Cache-Control", "max-age=3600"}, {"ETag", etag}, {"Last-Modified", lastModified}});
    restartEmpty();
    renderLoaded();
    ASSERT_EQ(tileRequests(), 4u);
    MapTileSource::setShared(makeSource());
    RunLoop::main().advance(3601);
    notModified_ = true;
    const auto image = renderLoaded();
    ASSERT_EQ(tileRequests(), 8u);
    const auto request = server_.requests().back();
    const auto sentTag = request.headers.find("If-None-Match");
    const auto sentTime = request.headers.find("If-Modified-Since");
    ASSERT_NE(sentTag, request.headers.end());
    ASSERT_NE(sentTime, request.headers.end());
    EXPECT_EQ(sentTag->second, etag);
    EXPECT_EQ(sentTime->second, lastModified);
    EXPECT_EQ(image->pixelAt(384, 384), colourOf(1, 1, 1)) << "the kept tile still shows";
}

// An image larger than the scheme's tile (a decompression bomb: small on the
// wire, gigabytes decoded) is refused from its header: not drawn, not kept,
// and not asked for again at once.
TEST_F(MapTileRequestsTest, AnImageLargerThanATileIsRefused) {
    struct Case {
        const char* what;
        std::function<std::string(int, int, int)> body;
        bool drawn;
    };
    const auto always = [](std::string body) { return [body](int, int, int) { return body; }; };
    const Case cases[] = {
        {"256 px PNG", [](int z, int x, int y) { return tilePNG(z, x, y); }, true},
        {"512 px PNG", [](int z, int x, int y) { return tilePNG(z, x, y, 512); }, true},
        {"513 px PNG", always(tilePNG(1, 0, 0, 513)), false},
        {"1024 by 64 px PNG", always(pngOf(1024, 64)), false},
        {"64 by 1024 px PNG", always(pngOf(64, 1024)), false},
        {"1024 px JPEG", always(jpegOf(1024, 1024)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tileBody_ = c.body;
        restartEmpty();
        const auto before = tileRequests();
        auto image = renderLoaded();
        EXPECT_EQ(image->pixelAt(128, 128) == colourOf(1, 0, 0), c.drawn);
        EXPECT_EQ(MapTileSource::shared()->diskCache().sizeOnDisk() > 0, c.drawn);
        renderLoaded();
        EXPECT_EQ(tileRequests() - before, 4u);
    }
    // One an earlier version kept is dropped and fetched again.
    tileBody_ = nullptr;
    restartEmpty();
    fs::create_directories(home() / "tiles");
    std::ofstream(home() / "tiles" / "1-0-0.png", std::ios::binary) << pngOf(2048, 2048);
    std::ofstream(home() / "tiles" / "1-0-0.json") << R"({"fresh_until": 1e12, "etag": "\"v1\""})";
    const auto before = tileRequests();
    const auto image = renderLoaded();
    EXPECT_EQ(tileRequests() - before, 4u);
    EXPECT_EQ(image->pixelAt(128, 128), colourOf(1, 0, 0));
    EXPECT_LT(fs::file_size(home() / "tiles" / "1-0-0.png"), 4096u);
}

}  // namespace
