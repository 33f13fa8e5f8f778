#pragma once
#include <string>

// Metres to the user's distance unit ("kAppUnitString": "mi" for miles, any
// other value for kilometres) and back.
class ZVMetricConvertor {
public:
    static double getMetersConverted(double meters);
    static double getMiles(double meters);      // whatever the unit setting
    static double getKilometre(double meters);  // whatever the unit setting
    // A distance typed in the user's unit, in metres.
    static double getMetersConvertedFromMiles(double distance);
    // The unit as a person reads it beside a distance: "mi" or "km" (the
    // setting's own "Km" is a stored value, not a written unit).
    static std::string unitText();
};
