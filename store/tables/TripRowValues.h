#pragma once
#include "store/tables/CatalogRowValues.h"

// Small conversions shared by the trip tables.
namespace trip_rows {

using catalog_rows::optionalValue;

// A coordinate as stored: a double that is not a number (or infinite) is kept
// as an empty attribute rather than as a value nobody can compare.
inline NSAttributeValue coordinateValue(double degrees) { return optionalValue(Decimal::fromDouble(degrees)); }

}  // namespace trip_rows
