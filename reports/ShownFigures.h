#pragma once
#include <cstdint>
#include <string>

#include "platform/foundation/NSDate.h"

class ReportRates;

// What a report row and a history card print of one trip: the distance in the
// display unit to one decimal and the deduction to the cent, kept as the
// printed digits read (tenths and cents). Totals are sums of these, so a total
// adds up exactly what its rows show, however the unrounded values would round.
struct ShownFigures {
    // The digits printed after the point.
    static constexpr int kDistanceDecimals = 1;
    static constexpr int kDeductionDecimals = 2;

    std::int64_t tenths = 0;  // distance in the display unit
    std::int64_t cents = 0;   // deduction

    double distance() const { return static_cast<double>(tenths) / 10; }
    double deduction() const { return static_cast<double>(cents) / 100; }
    ShownFigures& operator+=(const ShownFigures& other) {
        tenths += other.tenths;
        cents += other.cents;
        return *this;
    }

    // The trip's figures: its metres in the display unit, and its miles
    // priced by the rate of its type on its start day.
    static ShownFigures ofTrip(double meters, const std::string& mileType, OptDate start, ReportRates& rates);
};

// The value as "%0.<decimals>f" prints it, in units of the last digit printed
// (11.575 printed with two decimals is "11.57" or "11.58", as the printing
// rounds the stored binary value: 1157 or 1158). 0 for a value that is not a
// number or too large to print as such.
std::int64_t printedUnits(double value, int decimals);
