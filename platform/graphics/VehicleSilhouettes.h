#pragma once
#include <cstdint>

#include <cairo.h>

#include "platform/ui/UIGeometry.h"

// Side views of the vehicle types, which the icon font has no glyphs for:
// one body outline each, with windows and wheels cut out, in one style.
enum class VehicleSilhouette : int { Sedan, Hatchback, TwoDoor, PickupTruck, UtilityTruck, Convertible };

// The silhouette filled in `rgb` (0xRRGGBB), scaled to fit `box` and centred.
void drawVehicleSilhouette(cairo_t* cr, VehicleSilhouette shape, CGRect box, std::uint32_t rgb);
