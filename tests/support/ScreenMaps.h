#pragma once

// The screen tests' own map: the roads of a small hand-made extract of the
// places their trips go (tests/data/screen-area.osm: Springfield, Illinois,
// and on to Chatham and Decatur; Višnjan and Poreč in Istria) and the towns
// there (tests/data/screen-towns), so the pictures of map screens show roads,
// town names and the route as a person sees them, not a bare grid.
namespace ScreenMaps {

// Draws the maps from the extract (its road index made once and kept in the
// build folder while the extract stays as it is) with its towns, read now.
void install();

// The road map draws its tiles on a worker: draws the screen, lets the
// worker draw every tile a map asked for and the run loop take them, and
// again until no map wants more, so a picture shows the maps whole, the same
// on every run. Nothing happens without a road map.
void letMapsDraw();

}  // namespace ScreenMaps
