#pragma once

// Metres to the user's distance unit ("kAppUnitString": "mi" for miles, any
// other value for kilometres) and back.
class ZVMetricConvertor {
public:
    static double getMetersConverted(double meters);
    static double getMiles(double meters);      // whatever the unit setting
    static double getKilometre(double meters);  // whatever the unit setting
    // A distance typed in the user's unit, in metres.
    static double getMetersConvertedFromMiles(double distance);
};
