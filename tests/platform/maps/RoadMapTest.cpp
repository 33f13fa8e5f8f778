#include <gtest/gtest.h>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/io/xml_input.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/GMSPath.h"
#include "platform/maps/GMSPolyline.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/WebMercator.h"
#include "tests/support/RoadDatabase.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Nodes of the tests' extract (tests/data/istria.osm).
struct Node {
    double latitude, longitude;
};
// Way 103, Rovinjska cesta: from Bale to Rovinj.
const std::vector<Node> kRovinjRoad = {
    {45.04056, 13.78361}, {45.05500, 13.74000}, {45.07000, 13.69000}, {45.07800, 13.66000}, {45.08268, 13.63457}};
// Ways 101 and 102, the D21 from Pula through Vodnjan to Bale.
const std::vector<Node> kPulaRoad = {{44.86833, 13.84806}, {44.88500, 13.84500}, {44.90500, 13.84700},
                                     {44.93000, 13.85000}, {44.95944, 13.85167}, {44.98000, 13.83500},
                                     {45.01000, 13.81000}, {45.04056, 13.78361}};
// Way 104, Fazanska cesta, a tertiary road: from Vodnjan to Fazana.
const std::vector<Node> kFazanaRoad = {{44.95944, 13.85167}, {44.94500, 13.82500}, {44.92742, 13.80349}};
// Way 105, a secondary road from near Bale to Barbariga, and way 106, the wood beside it.
const std::vector<Node> kBarbarigaRoad = {{45.03000, 13.78000}, {45.00500, 13.76500}, {44.98000, 13.75000},
                                          {44.96600, 13.74000}};
const Node kInTheWood{45.012, 13.72};

bool isGround(RGBA8 pixel) {
    auto near = [](RGBA8 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    };
    // The land of a road tile, the plain ground and its grid.
    return near(pixel, 237, 235, 227) || near(pixel, 222, 219, 209);
}

class RoadMapTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        map_ = GMSMapView::mapWithFrame(CGRectMake(0, 0, 512, 512), GMSCameraPosition{{44.97, 13.75}, 10});
    }
    void TearDown() override {
        RoadMapSource::setShared(nullptr);
        RoadMapSource::setIndexingHook({});
        SystemLog::stopCapture();
        DrivloTest::TearDown();
    }
    std::filesystem::path indexFolder() const { return home() / "Library" / "Caches" / "MapRoads"; }
    void install(const std::filesystem::path& extract, OsmExtractReader::Limits limits = {}) {
        RoadMapSource::setShared(std::make_shared<RoadMapSource>(extract, indexFolder(), limits));
    }
    // Lets the index open and every tile asked for be drawn, then draws the map.
    std::shared_ptr<UIImage> renderLoaded() {
        for (int round = 0; round < 3; ++round) {
            ViewRenderer::renderViewToImage(map_, 1);
            RoadMapSource::shared()->waitUntilIdle();
            RunLoop::main().runUntilIdle();
        }
        return ViewRenderer::renderViewToImage(map_, 1);
    }
    // Middles of the road's pieces, as the map shows them.
    std::vector<CGPoint> alongRoad(const std::vector<Node>& road) const {
        std::vector<CGPoint> points;
        for (std::size_t i = 1; i < road.size(); ++i)
            for (double t : {0.3, 0.5, 0.7})
                points.push_back(map_->pointForCoordinate({road[i - 1].latitude * (1 - t) + road[i].latitude * t,
                                                           road[i - 1].longitude * (1 - t) + road[i].longitude * t}));
        return points;
    }
    static void keep(const std::shared_ptr<UIImage>& image, const std::string& name) {
        auto png = UIImagePNGRepresentation(image);
        ASSERT_TRUE(png);
        std::ofstream(screen::picturePath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    // The road tile under a point of the view, as drawn (nullptr when not at hand).
    std::shared_ptr<const RoadTile> tileUnder(CGPoint point, MapTileKey& key) const {
        const auto coordinate = map_->coordinateForPoint(point);
        const int z = static_cast<int>(std::lround(map_->camera().zoom));
        const CGPoint world = WebMercator::worldPoint(coordinate);
        key = {z, static_cast<int>(world.x * std::pow(2.0, z) / 256), static_cast<int>(world.y * std::pow(2.0, z) / 256)};
        return RoadMapSource::shared()->tile(key, 1, {});
    }

    // The name `text` as one of the tiles under the view's quarters and middle
    // places it, and where its centre lies on the view; false when none does.
    bool shownName(const std::string& text, RoadLabel& name, CGPoint& at) const {
        for (const CGPoint point : {CGPointMake(128, 128), CGPointMake(384, 128), CGPointMake(128, 384),
                                    CGPointMake(384, 384), CGPointMake(256, 256)}) {
            MapTileKey key;
            auto tile = tileUnder(point, key);
            if (!tile) continue;
            for (const auto& label : tile->labels) {
                if (label.text != text) continue;
                name = label;
                // From the tile's points to the view's.
                const CGPoint world{(key.x * 256 + label.centre.x) / std::pow(2.0, key.z),
                                    (key.y * 256 + label.centre.y) / std::pow(2.0, key.z)};
                at = map_->pointForCoordinate(WebMercator::coordinateAt(world));
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<GMSMapView> map_;
};

// The tests' extract as PBF, written by libosmium.
void writePbf(const std::filesystem::path& pbf) {
    osmium::io::Reader reader{RoadDatabase::testData("istria.osm").string()};
    osmium::io::Writer writer{pbf.string()};
    while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
    writer.close();
    reader.close();
}

std::string text(const std::vector<RoadLabel>& labels) {
    std::string all;
    for (const auto& label : labels) all += label.text + "; ";
    return all;
}

TEST_F(RoadMapTest, TheExtractsRoadsAreDrawnWhereItPutsThemMajorRoadsFromAfarStreetsAndNamesCloseIn) {
    install(RoadDatabase::testData("istria.osm"));
    ViewRenderer::renderViewToImage(map_, 1);
    bool complete = true;
    UIGraphicsImageRenderer(CGSizeMake(512, 512), 1).imageWithActions([&](CGContext& context) {
        complete = MapGround::draw(*map_, context);
    });
    EXPECT_FALSE(complete) << "the road tiles are still being drawn";

    // Zoom 10: the whole road from Pula to Rovinj; the tertiary road to Fazana not yet.
    auto image = renderLoaded();
    keep(image, "istria-zoom10");
    UIGraphicsImageRenderer(CGSizeMake(512, 512), 1).imageWithActions([&](CGContext& context) {
        complete = MapGround::draw(*map_, context);
    });
    EXPECT_TRUE(complete);
    for (const auto& road : {kPulaRoad, kRovinjRoad, kBarbarigaRoad})
        for (const CGPoint point : alongRoad(road))
            EXPECT_FALSE(isGround(image->pixelAt(int(std::lround(point.x)), int(std::lround(point.y)))))
                << "no road at " << point.x << ", " << point.y;
    for (const CGPoint point : alongRoad(kFazanaRoad))
        EXPECT_TRUE(isGround(image->pixelAt(int(std::lround(point.x)), int(std::lround(point.y)))))
            << "a tertiary road drawn from afar at " << point.x << ", " << point.y;
    const CGPoint wood = map_->pointForCoordinate({kInTheWood.latitude, kInTheWood.longitude});
    const RGBA8 green = image->pixelAt(int(wood.x), int(wood.y));
    EXPECT_TRUE(green.g > green.r && green.g > green.b) << "the wood's green";
    // Far from any road: the sea west of Pula, and the hills east of Vodnjan.
    for (const Node far : {Node{44.90, 13.62}, Node{45.00, 14.00}}) {
        const CGPoint point = map_->pointForCoordinate({far.latitude, far.longitude});
        EXPECT_TRUE(isGround(image->pixelAt(int(point.x), int(point.y)))) << far.latitude << ", " << far.longitude;
    }
    MapTileKey key;
    auto tile = tileUnder(map_->pointForCoordinate({45.062, 13.715}), key);
    ASSERT_TRUE(tile && tile->image);
    EXPECT_TRUE(tile->labels.empty()) << "no names from afar: " << text(tile->labels);

    // Zoom 13 near Vodnjan: the road to Fazana now.
    map_->setCamera(GMSCameraPosition{{44.945, 13.83}, 13});
    image = renderLoaded();
    for (const CGPoint point : alongRoad(kFazanaRoad)) {
        if (!CGRectContainsPoint(map_->bounds(), point)) continue;
        EXPECT_FALSE(isGround(image->pixelAt(int(std::lround(point.x)), int(std::lround(point.y)))))
            << "no road to Fazana at " << point.x << ", " << point.y;
    }

    // Zoom 15 on the middle of the road to Rovinj: the road and its name along it.
    const Node middle{(45.05500 + 45.07000) / 2, (13.74000 + 13.69000) / 2};
    map_->setCamera(GMSCameraPosition{{middle.latitude, middle.longitude}, 15});
    image = renderLoaded();
    keep(image, "istria-zoom15");
    const CGPoint from = map_->pointForCoordinate({45.05500, 13.74000});
    const CGPoint to = map_->pointForCoordinate({45.07000, 13.69000});
    int roadPixels = 0;
    for (double t = 0; t <= 1; t += 0.001) {
        const CGPoint p{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
        if (p.x < 0 || p.y < 0 || p.x >= 512 || p.y >= 512) continue;
        roadPixels += !isGround(image->pixelAt(int(p.x), int(p.y)));
        const CGPoint aside{p.x, p.y - 60};  // well north of the road
        if (aside.y >= 0) {
            EXPECT_TRUE(isGround(image->pixelAt(int(aside.x), int(aside.y))));
        }
    }
    EXPECT_GT(roadPixels, 100);
    RoadLabel name;
    CGPoint nameAt{};
    ASSERT_TRUE(shownName("Rovinjska cesta", name, nameAt)) << "the road's name is written along it";
    // On the road's projected line, turned along it.
    const double along = ((nameAt.x - from.x) * (to.x - from.x) + (nameAt.y - from.y) * (to.y - from.y)) /
                         std::pow(std::hypot(to.x - from.x, to.y - from.y), 2);
    const CGPoint onRoad{from.x + along * (to.x - from.x), from.y + along * (to.y - from.y)};
    EXPECT_LT(std::hypot(nameAt.x - onRoad.x, nameAt.y - onRoad.y), 2.0);
    // Turned along the road, upright.
    EXPECT_NEAR(std::remainder(name.angle - std::atan2(to.y - from.y, to.x - from.x), std::numbers::pi), 0, 0.01);
    EXPECT_LE(std::abs(name.angle), std::numbers::pi / 2);
    int dark = 0;
    for (int dx = -20; dx <= 20; ++dx)
        for (int dy = -6; dy <= 6; ++dy) {
            const int x = int(nameAt.x) + dx, y = int(nameAt.y) + dy;
            if (x >= 0 && y >= 0 && x < 512 && y < 512) dark += image->pixelAt(x, y).r < 110;
        }
    EXPECT_GT(dark, 15) << "the name's letters";
}

// A route along a road is drawn under the road's name: the name's letters
// show on the route, and the route goes on beyond them.
TEST_F(RoadMapTest, ARouteAlongARoadLiesUnderTheRoadsName) {
    install(RoadDatabase::testData("istria.osm"));
    const Node middle{(45.05500 + 45.07000) / 2, (13.74000 + 13.69000) / 2};
    map_->setCamera(GMSCameraPosition{{middle.latitude, middle.longitude}, 15});
    auto path = std::make_shared<GMSMutablePath>();
    for (const Node node : kRovinjRoad) path->addLatitude(node.latitude, node.longitude);
    auto route = GMSPolyline::polylineWithPath(path);
    route->strokeColor = UIColor::colorWithRed(233 / 255.0, 58 / 255.0, 224 / 255.0, 1);
    route->strokeWidth = 6;
    route->setMap(map_);
    auto image = renderLoaded();
    keep(image, "route-under-names");
    RoadLabel name;
    CGPoint at{};
    ASSERT_TRUE(shownName("Rovinjska cesta", name, at));
    auto isRoute = [](RGBA8 p) { return p.r > 200 && p.g < 100 && p.b > 190; };
    auto isLetter = [](RGBA8 p) { return p.r < 110 && p.g < 110 && p.b < 110; };
    // Along the road's middle, where the route lies: over the name, its letters; past it, the route.
    const CGPoint along{std::cos(name.angle), std::sin(name.angle)};
    int letters = 0, under = 0;
    for (double d = -name.width / 2; d <= name.width / 2; d += 0.5)
        for (double across : {-1.0, 0.0, 1.0}) {
            const RGBA8 p = image->pixelAt(int(std::lround(at.x + d * along.x - across * along.y)),
                                           int(std::lround(at.y + d * along.y + across * along.x)));
            letters += isLetter(p);
            under += isRoute(p);
        }
    EXPECT_GT(letters, 20) << "the name's letters over the route";
    int beyond = 0;
    for (double d = name.width / 2 + 10; d <= name.width / 2 + 40; d += 1)
        for (const double side : {-1.0, 1.0})
            beyond += isRoute(image->pixelAt(int(std::lround(at.x + side * d * along.x)),
                                             int(std::lround(at.y + side * d * along.y))));
    EXPECT_GT(beyond, 40) << "the route along the road beyond the name (" << under << " route pixels under it)";
}

// Roads are mapped in many short pieces: the name goes along a stretch of
// them, and a bend of the road is not written round.
TEST_F(RoadMapTest, ANameIsWrittenAlongARoadMappedInShortPieces) {
    const auto extract = home() / "pieces.osm";
    std::ofstream out(extract);
    out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n";
    // East for 40 pieces of 10 m, then north for 40.
    for (int i = 0; i <= 80; ++i)
        out << "<node id=\"" << i + 1 << "\" version=\"1\" lat=\"" << 45 + std::max(0, i - 40) * 0.00009
            << "\" lon=\"" << 13.7 + std::min(i, 40) * 0.000127 << "\"/>\n";
    out << "<way id=\"1\" version=\"1\">";
    for (int i = 0; i <= 80; ++i) out << "<nd ref=\"" << i + 1 << "\"/>";
    out << "<tag k=\"highway\" v=\"residential\"/><tag k=\"name\" v=\"Ulica Pinija\"/></way>\n</osm>\n";
    out.close();
    install(extract);
    map_->setCamera(GMSCameraPosition{{45.0018, 13.7025}, 17});
    auto image = renderLoaded();
    keep(image, "pieces");
    std::vector<RoadLabel> names;
    for (const CGPoint point : {CGPointMake(128, 128), CGPointMake(384, 128), CGPointMake(128, 384),
                                CGPointMake(384, 384)}) {
        MapTileKey key;
        auto tile = tileUnder(point, key);
        ASSERT_TRUE(tile);
        names.insert(names.end(), tile->labels.begin(), tile->labels.end());
    }
    ASSERT_FALSE(names.empty()) << "the street's name";
    for (const auto& name : names) {
        EXPECT_EQ(name.text, "Ulica Pinija");
        // Along the east or the north stretch, not across the corner.
        const double turn = std::abs(std::remainder(name.angle, std::numbers::pi / 2));
        EXPECT_LT(turn, 0.01) << name.angle;
    }
}

// The extract as most regions come: PBF, written here from the XML by libosmium.
TEST_F(RoadMapTest, APbfExtractIsDrawnAsItsXmlIs) {
    const auto pbf = home() / "istria.osm.pbf";
    writePbf(pbf);
    install(pbf);
    auto image = renderLoaded();
    EXPECT_FALSE(RoadMapSource::shared()->refused());
    for (const auto& road : {kPulaRoad, kRovinjRoad, kBarbarigaRoad})
        for (const CGPoint point : alongRoad(road))
            EXPECT_FALSE(isGround(image->pixelAt(int(std::lround(point.x)), int(std::lround(point.y)))))
                << "no road at " << point.x << ", " << point.y;
    install(RoadDatabase::testData("istria.osm"));
    EXPECT_EQ(screen::differingPixels(*image, *renderLoaded()), 0) << "the same map from either";
}

// The services file names the extract as the environment does; its index goes into the container's caches.
TEST_F(RoadMapTest, TheConfigurationNamesTheExtract) {
    RoadMapSource::installConfigured();
    EXPECT_EQ(RoadMapSource::shared(), nullptr) << "no map data, no road map";
    const auto config = home() / "config" / "drivlo" / "cloud.json";
    std::filesystem::create_directories(config.parent_path());
    std::ofstream(config) << R"({"map_data": ")" << RoadDatabase::testData("istria.osm").string() << R"("})";
    std::filesystem::permissions(config, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    RoadMapSource::installConfigured();
    ASSERT_NE(RoadMapSource::shared(), nullptr);
    auto image = renderLoaded();
    EXPECT_EQ(RoadMapSource::shared()->indexFile().parent_path(), indexFolder());
    const CGPoint onRoad = alongRoad(kRovinjRoad)[4];
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));
}

TEST_F(RoadMapTest, TheIndexIsMadeOnceAndUsedAgainUntilTheExtractChanges) {
    const auto extract = home() / "istria.osm";
    std::filesystem::copy_file(RoadDatabase::testData("istria.osm"), extract);
    SystemLog::startCapture();
    install(extract);
    auto image = renderLoaded();
    const auto index = RoadMapSource::shared()->indexFile();
    ASSERT_TRUE(std::filesystem::is_regular_file(index));
    EXPECT_EQ(index.parent_path(), indexFolder());
    const auto made = std::filesystem::last_write_time(index);
    const CGPoint onRoad = alongRoad(kRovinjRoad)[4];
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));

    // The next start reads the index as it is.
    RoadMapSource::setShared(nullptr);
    install(extract);
    image = renderLoaded();
    EXPECT_EQ(std::filesystem::last_write_time(index), made);
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y)))) << "the roads, from the kept index";
    auto indexed = [] {
        const auto lines = SystemLog::captured();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("indexed") != std::string::npos; });
    };
    EXPECT_EQ(indexed(), 1);

    // An extract newer than its index is indexed again.
    std::filesystem::last_write_time(extract, std::filesystem::last_write_time(extract) + std::chrono::hours(1));
    RoadMapSource::setShared(nullptr);
    install(extract);
    renderLoaded();
    EXPECT_NE(std::filesystem::last_write_time(index), made);
    EXPECT_EQ(indexed(), 2);

    // A damaged index is made again, not read.
    std::filesystem::resize_file(index, std::filesystem::file_size(index) - 7);
    RoadMapSource::setShared(nullptr);
    install(extract);
    image = renderLoaded();
    EXPECT_EQ(indexed(), 3);
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));
}

// An extract that cannot be had, or has nothing a map draws, gets one line in
// the log, and the maps stay the plain ground with its grid; nothing stops.
TEST_F(RoadMapTest, AnExtractThatCannotBeHadIsRefusedWithOneLineAndTheGridStays) {
    const auto source = RoadDatabase::testData("istria.osm");
    std::ifstream in(source, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writePbf(home() / "whole.osm.pbf");
    std::ifstream pbfIn(home() / "whole.osm.pbf", std::ios::binary);
    const std::string pbf((std::istreambuf_iterator<char>(pbfIn)), std::istreambuf_iterator<char>());
    // A few hundred bytes: eight streets from one corner of the world to the other.
    std::string acrossTheWorld = "<osm version=\"0.6\"><node id=\"1\" lat=\"-85\" lon=\"-180\"/>"
                                 "<node id=\"2\" lat=\"85\" lon=\"179.9\"/>";
    for (int way = 1; way <= 8; ++way)
        acrossTheWorld += "<way id=\"" + std::to_string(way) +
                          "\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"residential\"/></way>";
    acrossTheWorld += "</osm>";
    const std::string buildings = R"(<?xml version='1.0' encoding='UTF-8'?>
<osm version="0.6">
<node id="1" version="1" lat="45.0" lon="13.7"/><node id="2" version="1" lat="45.0" lon="13.701"/>
<node id="3" version="1" lat="45.001" lon="13.701"><tag k="shop" v="bakery"/></node>
<way id="1" version="1"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="1"/><tag k="building" v="yes"/></way>
</osm>
)";
    struct Case {
        const char* name;
        std::string content;  // empty: not made
        bool folder;
        std::uintmax_t largest;
        const char* said;
    };
    const Case cases[] = {
        {"missing.osm", "", false, 0, "cannot be found"},
        {"folder.osm.pbf", "", true, 0, "is a folder"},
        {"truncated.osm", whole.substr(0, whole.size() * 6 / 10), false, 0, "cannot be read as an OpenStreetMap extract"},
        {"truncated.osm.pbf", pbf.substr(0, pbf.size() * 6 / 10), false, 0, "cannot be read as an OpenStreetMap extract"},
        {"noise.osm.pbf", std::string(5000, '\x7f'), false, 0, "cannot be read as an OpenStreetMap extract"},
        {"istria.osm.gpx", whole, false, 0, "is not an .osm.pbf or .osm file"},
        {"huge.osm", whole, false, 1000, "is too large"},
        {"world.osm", acrossTheWorld, false, 0, "more map cells than an extract of"},
        // An extract, whole, but of buildings and shops alone.
        {"buildings.osm", buildings, false, 0, "has no roads, water or woods to draw"},
    };
    const auto withoutRoads = ViewRenderer::renderViewToImage(map_, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = home() / c.name;
        if (c.folder) std::filesystem::create_directories(path / "inside");
        if (!c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
        OsmExtractReader::Limits limits;
        if (c.largest) limits.xmlBytes = limits.pbfBytes = c.largest;
        SystemLog::startCapture();
        install(path, limits);
        auto image = renderLoaded();
        SystemLog::stopCapture();
        EXPECT_TRUE(RoadMapSource::shared()->refused());
        const auto lines = SystemLog::captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Map roads are not drawn: " + path.string(), 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        EXPECT_EQ(screen::differingPixels(*image, *withoutRoads), 0) << "the grid, as without map data";
        bool complete = false;
        UIGraphicsImageRenderer(CGSizeMake(512, 512), 1).imageWithActions([&](CGContext& context) {
            complete = MapGround::draw(*map_, context);
        });
        EXPECT_TRUE(complete) << "nothing to wait for";
        EXPECT_FALSE(std::filesystem::exists(RoadMapSource::shared()->indexFile()));
        if (std::filesystem::exists(indexFolder())) {
            EXPECT_TRUE(std::filesystem::is_empty(indexFolder())) << "nothing half-written left behind";
        }
        RoadMapSource::setShared(nullptr);
    }
}

// A line going back and forth between two nodes at the world's corners, tens
// of thousands of times, in an extract of real roads: the line is left out
// with one line in the log, at once rather than after minutes of indexing,
// and the roads are drawn.
TEST_F(RoadMapTest, ALineBackAndForthAcrossTheWorldIsLeftOutAndTheRoadsAreDrawn) {
    std::ifstream in(RoadDatabase::testData("istria.osm"), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string hostile = "<node id=\"90001\" version=\"1\" lat=\"-85\" lon=\"-180\"/>\n"
                          "<node id=\"90002\" version=\"1\" lat=\"85\" lon=\"179.9\"/>\n<way id=\"90001\" version=\"1\">";
    for (int i = 0; i < 40000; ++i) hostile += i % 2 ? "<nd ref=\"90002\"/>" : "<nd ref=\"90001\"/>";
    hostile += "<tag k=\"highway\" v=\"residential\"/></way>\n";
    content.insert(content.rfind("</osm>"), hostile);
    const auto extract = home() / "istria-and-more.osm";
    std::ofstream(extract, std::ios::binary) << content;
    SystemLog::startCapture();
    install(extract);
    const auto image = renderLoaded();
    SystemLog::stopCapture();
    EXPECT_FALSE(RoadMapSource::shared()->refused());
    const CGPoint onRoad = alongRoad(kRovinjRoad)[4];
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));
    const auto lines = SystemLog::captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Map roads: lines of " + extract.string() +
                             " left out, as they cross more of the map than the extract's size allows: 1"),
              1)
        << ::testing::PrintToString(lines);
}

// Quitting while the index is being made stops it at once: nothing is
// written, nothing is said, and the next start makes it.
TEST_F(RoadMapTest, QuittingWhileTheIndexIsMadeStopsItAtOnce) {
    const auto extract = home() / "istria.osm";
    std::filesystem::copy_file(RoadDatabase::testData("istria.osm"), extract);
    std::atomic<int> indexing = 0;
    // The worker holds, once the extract is read, until quitting is asked for.
    RoadMapSource::setIndexingHook([&](const std::atomic<bool>& stopped) {
        ++indexing;
        indexing.notify_all();
        stopped.wait(false);
    });
    SystemLog::startCapture();
    install(extract);
    const auto index = RoadMapSource::shared()->indexFile();
    indexing.wait(0);
    RoadMapSource::setShared(nullptr);  // waits for its worker
    RoadMapSource::setIndexingHook({});
    SystemLog::stopCapture();
    EXPECT_EQ(indexing, 1);
    EXPECT_FALSE(std::filesystem::exists(index));
    EXPECT_TRUE(!std::filesystem::exists(indexFolder()) || std::filesystem::is_empty(indexFolder()));
    EXPECT_EQ(SystemLog::captured(), std::vector<std::string>{});

    install(extract);
    const auto image = renderLoaded();
    EXPECT_TRUE(std::filesystem::is_regular_file(index));
    const CGPoint onRoad = alongRoad(kRovinjRoad)[4];
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));
}

// A FIFO in the index's place is not waited on: the index is made in its
// place, the roads are drawn, and quitting is at once.
TEST_F(RoadMapTest, AFifoInPlaceOfTheIndexIsReplacedNotWaitedOn) {
    const auto extract = home() / "istria.osm";
    std::filesystem::copy_file(RoadDatabase::testData("istria.osm"), extract);
    const auto index = RoadMapSource::indexFileFor(extract, indexFolder());
    std::filesystem::create_directories(indexFolder());
    ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
    install(extract);
    const auto image = renderLoaded();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(index)));
    const CGPoint onRoad = alongRoad(kRovinjRoad)[4];
    EXPECT_FALSE(isGround(image->pixelAt(int(onRoad.x), int(onRoad.y))));
    RoadMapSource::setShared(nullptr);
}

}  // namespace
