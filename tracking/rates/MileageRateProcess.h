#pragma once
#include <string>

#include "platform/foundation/NSDate.h"

// Rates per mile by date and mileage type, and the deduction every screen,
// report and cloud figure uses.
class MileageRateProcess {
public:
    // Prepares the built-in fallback card (2021 rates) for dates no stored card covers.
    static void defaultInitializer();
    static double getMileageValueForDate(OptDate date, const std::string& mileType);
    // miles × the rate of the type on the date.
    static double calculateDeductionFrom(double miles, const std::string& mileType, OptDate date);
};
