#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapGround.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A small map of the kind a trip's card shows, without map data: the grid and the towns.
class TownNamesTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        map_ = GMSMapView::mapWithFrame(CGRectMake(0, 0, 240, 160), GMSCameraPosition{{39.78, -89.65}, 9});
    }
    void TearDown() override {
        MapGround::setPlaceNamesFolder("");
        DrivloTest::TearDown();
    }
    // The map with one town, `name`, at `point` of the view.
    std::shared_ptr<UIImage> renderTown(const std::string& folder, const std::string& name, CGPoint point) {
        const auto names = home() / folder;
        std::filesystem::create_directories(names);
        const auto at = map_->coordinateForPoint(point);
        std::ofstream(names / "cities.json") << R"([{"name": ")" << name << R"(", "lat": ")" << at.latitude
                                              << R"(", "lng": ")" << at.longitude
                                              << R"(", "country": "US", "admin1": "IL"}])";
        MapGround::setPlaceNamesFolder(names.string());
        ViewRenderer::renderViewToImage(map_, 1);
        MapGround::waitForPlaceNames();
        RunLoop::main().runUntilIdle();
        auto image = ViewRenderer::renderViewToImage(map_, 1);
        auto png = UIImagePNGRepresentation(image);
        if (png)
            std::ofstream(screen::picturePath(folder), std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        return image;
    }
    std::shared_ptr<GMSMapView> map_;
};

// The name's width as the map writes it: 11 points, one line.
CGFloat widthOf(const std::string& name) {
    TextStyle style;
    style.font = UIFont::systemFontOfSize(11);
    return TextLayout(name, style, 0, false).size().width;
}

// The first and last columns with a dark pixel (a letter or the dot) in the
// rows around `y`; -1, -1 when there is none.
std::pair<int, int> inkColumns(const UIImage& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.pixelWidth(); ++x)
        for (int row = std::max(0, y - 8); row < std::min(image.pixelHeight(), y + 8); ++row)
            if (image.pixelAt(x, row).r < 180) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

}  // namespace

// A town's name is written whole on one line: beside its dot where it fits
// inside the map (right, else left); where it fits neither side, the town is
// left out rather than its name cut, broken or hyphenated.
TEST_F(TownNamesTest, ANameIsWrittenWholeBesideItsDotOrTheTownIsLeftOut) {
    enum Side { Right, Left, None };
    struct Case {
        const char* folder;
        const char* name;
        CGPoint dot;
        Side side;
    };
    const Case cases[] = {
        {"middle", "Chatham", {100, 80}, Right},
        {"right-edge", "Chatham", {215, 80}, Left},
        {"long", "Llanfairpwllgwyngyll Station", {120, 80}, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto image = renderTown(c.folder, c.name, c.dot);
        const auto [first, last] = inkColumns(*image, static_cast<int>(c.dot.y));
        const double width = widthOf(c.name);
        switch (c.side) {
            case Right:
                EXPECT_LE(first, c.dot.x - 2) << "the dot";
                EXPECT_GE(last, c.dot.x + 6 + width - 3) << "the whole name, right of the dot";
                EXPECT_LE(last, c.dot.x + 6 + width + 1);
                break;
            case Left:
                EXPECT_LE(first, c.dot.x - 6 - width + 3) << "the whole name, left of the dot";
                EXPECT_LE(last, c.dot.x + 3) << "nothing right of the dot";
                break;
            case None:
                EXPECT_EQ(first, -1) << "neither the dot nor a part of the name";
                break;
        }
    }
}
