#include "platform/maps/MapGround.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextStyle.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapTileSource.h"
#include "platform/maps/PlaceIndex.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/RoadTileDrawing.h"
#include "platform/maps/WebMercator.h"

namespace {

constexpr double kTileSize = WebMercator::kWorldSize;
using WebMercator::coordinateAt;
using WebMercator::worldPoint;
constexpr int kMaximumZoom = 19;
constexpr std::size_t kMostTowns = 12;
constexpr CGFloat kTownDot = 3;

// The towns' folder; empty: none.
std::mutex folderMutex;
std::string& placeNamesFolder() {
    static std::string folder;
    return folder;
}

// The towns when they are there; else nullptr, and `map` is drawn again once they are.
std::shared_ptr<const PlaceIndex> townsFor(GMSMapView& map) {
    std::string folder;
    {
        std::lock_guard lock(folderMutex);
        folder = placeNamesFolder();
    }
    std::weak_ptr<UIView> shown = std::static_pointer_cast<UIView>(map.shared_from_this());
    return PlaceNamesLoader::shared()->towns(folder, [shown] {
        if (auto view = shown.lock()) view->setNeedsDisplay();
    });
}

bool hasPlaceNames() {
    std::lock_guard lock(folderMutex);
    return !placeNamesFolder().empty();
}

std::shared_ptr<UIColor> landColor() { return UIColor::colorWithRed(0.93, 0.92, 0.89, 1); }

void drawPlainGround(CGContext& context, CGRect area) {
    context.setFillColor(landColor());
    context.fillRect(area);
    context.setStrokeColor(UIColor::colorWithRed(0.87, 0.86, 0.82, 1));
    context.setLineWidth(1);
    for (CGFloat x = area.origin.x + 40; x < CGRectGetMaxX(area); x += 40)
        context.strokeLine({x, area.origin.y}, {x, CGRectGetMaxY(area)});
    for (CGFloat y = area.origin.y + 40; y < CGRectGetMaxY(area); y += 40)
        context.strokeLine({area.origin.x, y}, {CGRectGetMaxX(area), y});
}

// Pixels a point of the context, whole, as road tiles are drawn for it.
int pixelScaleOf(CGContext& context) {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(context.cairo(), &dx, &dy);
    return std::clamp(static_cast<int>(std::ceil(std::hypot(dx, dy) - 0.01)), 1, 4);
}

// The rectangle with its edges moved to the nearest pixel edges: two tiles
// that share a pixel would each cover part of it, and the ground would show
// through as a seam.
CGRect onWholePixels(CGContext& context, CGRect rect) {
    double x0 = rect.origin.x, y0 = rect.origin.y, x1 = CGRectGetMaxX(rect), y1 = CGRectGetMaxY(rect);
    cairo_t* cr = context.cairo();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// A road map's names as they lie on the view.
struct LaidNames {
    std::shared_ptr<UIImage> image;
    CGRect rect;
};

struct Coverage {
    bool complete = true;  // every tile was at hand
    bool allWeb = true;    // and every one came from the tile server
    std::vector<LaidNames> roadNames;  // laid over the route
};

// Draws the tiles of the view: the tile server's where they are at hand, else
// the road map's.
Coverage drawTiles(GMSMapView& map, CGContext& context, CGRect area, MapTileSource* web, RoadMapSource* roads) {
    const int maximumZoom = web ? kMaximumZoom : static_cast<int>(kGMSMaxZoomLevel);
    const double zoom = std::clamp(static_cast<double>(map.camera().zoom), 0.0, static_cast<double>(maximumZoom));
    const int z = std::clamp(static_cast<int>(std::lround(zoom)), 0, maximumZoom);
    const double tiles = std::pow(2.0, z);
    const double scale = std::pow(2.0, zoom - z);  // view points per tile pixel
    const CGPoint centre = worldPoint(map.camera().target);
    const double centreX = centre.x * tiles, centreY = centre.y * tiles;  // in tile pixels at zoom z
    const double halfWidth = area.size.width / 2 / scale, halfHeight = area.size.height / 2 / scale;
    const int firstX = static_cast<int>(std::floor((centreX - halfWidth) / kTileSize));
    // A tile whose edge only touches the view's edge is not needed.
    const int lastX = static_cast<int>(std::ceil((centreX + halfWidth) / kTileSize)) - 1;
    const int firstY = std::max(0, static_cast<int>(std::floor((centreY - halfHeight) / kTileSize)));
    const int lastY =
        std::min(static_cast<int>(tiles) - 1, static_cast<int>(std::ceil((centreY + halfHeight) / kTileSize)) - 1);
    const std::weak_ptr<UIView> view = std::static_pointer_cast<UIView>(map.shared_from_this());
    const int pixelScale = roads ? pixelScaleOf(context) : 1;
    Coverage coverage;
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x) {
            const int wrapped = ((x % static_cast<int>(tiles)) + static_cast<int>(tiles)) % static_cast<int>(tiles);
            const MapTileKey key{z, wrapped, y};
            const CGRect rect = CGRectMake(area.origin.x + area.size.width / 2 + (x * kTileSize - centreX) * scale,
                                           area.origin.y + area.size.height / 2 + (y * kTileSize - centreY) * scale,
                                           kTileSize * scale, kTileSize * scale);
            if (auto image = web ? web->tile(key, view) : nullptr) {
                context.drawImageInRect(*image, rect);
                continue;
            }
            coverage.allWeb = false;
            auto drawn = roads ? roads->tile(key, pixelScale, view) : nullptr;
            if (!drawn) {
                coverage.complete = false;
                continue;
            }
            if (drawn->image) {
                const CGRect onPixels = onWholePixels(context, rect);
                context.drawImageInRect(*drawn->image, onPixels);
                if (drawn->labelImage) coverage.roadNames.push_back({drawn->labelImage, onPixels});
            } else {
                // Where the extract has nothing: its land, without the grid of a map with no data.
                context.setFillColor(landColor());
                context.fillRect(rect);
            }
        }
    return coverage;
}

// Where a town's name may go: right of its dot, else left of it.
std::vector<CGRect> placesForName(CGPoint dot, CGSize name) {
    const CGFloat gap = kTownDot + 3, y = dot.y - name.height / 2;
    return {CGRectMake(dot.x + gap, y, name.width, name.height),
            CGRectMake(dot.x - gap - name.width, y, name.width, name.height)};
}

// The towns near the view, a dot and a name each, none over another. A name
// is written whole on one line: where it fits neither beside its dot nor
// inside the view, the town is left out.
void drawTowns(GMSMapView& map, CGContext& context, CGRect area, const PlaceIndex& towns) {
    const double scale = std::pow(2.0, map.camera().zoom);
    const CGPoint centre = worldPoint(map.camera().target);
    const double halfWidth = area.size.width / 2 / scale, halfHeight = area.size.height / 2 / scale;
    const auto northWest = coordinateAt({centre.x - halfWidth, centre.y - halfHeight});
    const auto southEast = coordinateAt({centre.x + halfWidth, centre.y + halfHeight});
    const bool wholeWorld = 2 * halfWidth >= kTileSize;
    const auto near = towns.townsWithin(southEast.latitude, wholeWorld ? -180 : northWest.longitude, northWest.latitude,
                                        wholeWorld ? 180 : southEast.longitude, kMostTowns * 4);
    TextStyle style;
    style.font = UIFont::systemFontOfSize(11);
    style.color = UIColor::colorWithRed(0.32, 0.31, 0.29, 1);
    std::vector<CGRect> taken;
    std::size_t drawn = 0;
    for (const auto& town : near) {
        if (drawn == kMostTowns) break;
        const CGPoint dot = map.pointForCoordinate({town.latitude, town.longitude});
        const CGRect dotRect = CGRectMake(dot.x - kTownDot, dot.y - kTownDot, 2 * kTownDot, 2 * kTownDot);
        // No box: the name is never broken, hyphenated or cut short.
        const TextLayout name(town.name, style, 0, false);
        for (const CGRect label : placesForName(dot, name.size())) {
            const CGRect footprint = CGRectUnion(dotRect, label);
            const bool free = std::none_of(taken.begin(), taken.end(),
                                           [&](const CGRect& r) { return CGRectIntersectsRect(r, footprint); });
            if (!free || !CGRectContainsRect(area, footprint)) continue;
            taken.push_back(footprint);
            ++drawn;
            context.setFillColor(UIColor::colorWithRed(0.45, 0.43, 0.40, 1));
            context.fillRoundedRect(dotRect, kTownDot);
            context.drawTextLayout(name, label, style.color);
            break;
        }
    }
}

}  // namespace

namespace MapGround {

void setPlaceNamesFolder(const std::string& folder) {
    std::lock_guard lock(folderMutex);
    placeNamesFolder() = folder;
}

void waitForPlaceNames() { PlaceNamesLoader::shared()->waitUntilIdle(); }

bool draw(GMSMapView& map, CGContext& context, const std::function<void()>& onGround) {
    const CGRect area = map.bounds();
    drawPlainGround(context, area);
    auto web = MapTileSource::shared();
    auto roads = RoadMapSource::shared();
    if (roads && roads->refused()) roads = nullptr;
    Coverage coverage;
    if (web || roads) coverage = drawTiles(map, context, area, web.get(), roads.get());
    if (onGround) onGround();
    // Names over the route: a route along a road hides no name.
    for (const auto& laid : coverage.roadNames) context.drawImageInRect(*laid.image, laid.rect);
    // The tile server's tiles name the towns themselves.
    if (web && coverage.allWeb && coverage.complete) return true;
    auto towns = townsFor(map);
    if (towns) drawTowns(map, context, area, *towns);
    return coverage.complete && (towns || !hasPlaceNames());
}

}  // namespace MapGround
