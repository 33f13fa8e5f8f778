#pragma once
#include <string>

class CGContext;
class GMSMapView;

// What a map shows under its route and pins: the raster tiles of the tile
// source when there is one, and, while tiles are missing (loading, failed or
// no server at all), a plain ground with a faint grid and the towns of the
// place-name data near the view, each a dot and its name.
namespace MapGround {

// Where the towns come from (the place-name data's folder); empty: none. The
// data is read by the shared PlaceNamesLoader; maps drawn without it are
// drawn again when it is there.
void setPlaceNamesFolder(const std::string& folder);
// Blocks until the place names asked for have been read (tests).
void waitForPlaceNames();

// True when everything the ground wanted was at hand: every tile, or the
// towns (or no place-name data at all); false while some are still coming.
bool draw(GMSMapView& map, CGContext& context);

}  // namespace MapGround
