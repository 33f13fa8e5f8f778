/*
 * Converts distances by reading the unit setting afresh on each call that depends on it, so a
 * change takes effect at the next call.
 */
#include "store/ZVMetricConvertor.h"

#include "store/AppSettingManager.h"

namespace {
constexpr double kMetersPerMile = 1609.344;
constexpr double kMetersPerKilometre = 1000;

bool unitIsMiles() { return AppSettingManager::appUnitStringIs() == "mi"; }
}  // namespace

double ZVMetricConvertor::getMetersConverted(double meters) {
    return unitIsMiles() ? getMiles(meters) : getKilometre(meters);
}

double ZVMetricConvertor::getMiles(double meters) { return meters / kMetersPerMile; }

double ZVMetricConvertor::getKilometre(double meters) { return meters / kMetersPerKilometre; }

double ZVMetricConvertor::getMetersConvertedFromMiles(double distance) {
    // Despite the name the input may be kilometres: 10 becomes 16,093.44 metres under "mi" and
    // 10,000 otherwise.
    return distance * (unitIsMiles() ? kMetersPerMile : kMetersPerKilometre);
}

std::string ZVMetricConvertor::unitText() { return unitIsMiles() ? "mi" : "km"; }
