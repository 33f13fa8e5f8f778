#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/MapTileCache.h"
#include "platform/ui/UIGeometry.h"

class RoadMapIndex;
class UIImage;

// A road's name as a tile shows it: centred on `centre` (tile points) and
// turned by `angle` (radians, never upside down) along the road; `width` and
// `height` are the text's, unturned.
struct RoadLabel {
    std::string text;
    CGPoint centre;
    double angle = 0;
    CGFloat width = 0;
    CGFloat height = 0;
};

// One drawn tile of the road map; no image where the index has nothing. The
// names are not in the image but in one of their own over a transparent
// ground (none without names): a map lays it over what it draws on the roads
// (a route), so they stay readable, and a frame only copies it.
struct RoadTile {
    std::shared_ptr<UIImage> image;
    std::vector<RoadLabel> labels;
    std::shared_ptr<UIImage> labelImage;
};

// Draws a tile of the slippy-map scheme from the road index: land, areas of
// land use and water, waterways, then the roads drawn at the zoom (major
// roads from afar, streets close in) with casings close in; and places the
// names along the larger roads, each wholly inside the tile and none over
// another. Any thread.
namespace RoadTileDrawing {
constexpr CGFloat kTileSize = 256;
// `scale` pixels per point, as the screen that shows the tile has them.
RoadTile draw(const RoadMapIndex& index, const MapTileKey& key, int scale);
}  // namespace RoadTileDrawing
