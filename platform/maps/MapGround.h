#pragma once
#include <functional>
#include <string>

class CGContext;
class GMSMapView;

// What a map shows under its pins: the raster tiles of the tile source when
// there is one, else (or while its tiles are missing) the tiles the road map
// draws from an OpenStreetMap extract; where neither has a tile, a plain
// ground with a faint grid. What the map draws on the ground (a route) comes
// next, and over it the names: the roads' names of the road map, then, but
// over the tile server's tiles, the towns of the place-name data near the
// view, each a dot and its name, whole.
namespace MapGround {

// Where the towns come from (the place-name data's folder); empty: none. The
// data is read by the shared PlaceNamesLoader; maps drawn without it are
// drawn again when it is there.
void setPlaceNamesFolder(const std::string& folder);
// Blocks until the place names asked for have been read (tests).
void waitForPlaceNames();

// True when everything the ground wanted was at hand: every tile, and the
// towns unless the tile server drew them all (or no place-name data at all);
// false while some are still coming.
// `onGround` draws what lies between the ground and the names.
bool draw(GMSMapView& map, CGContext& context, const std::function<void()>& onGround = {});

}  // namespace MapGround
