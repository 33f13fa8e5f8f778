/*
 * Reduces a trip's distance and deduction to whole tenths and cents by reading back the printed
 * text, so sums are exact integer additions.
 */
#include "reports/ShownFigures.h"

#include <cmath>
#include <cstdio>

#include "reports/ReportRates.h"
#include "store/ZVMetricConvertor.h"

std::int64_t printedUnits(double value, int decimals) {
    // Far beyond any distance or amount, and within what the units can hold.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::int64_t units = 0;
    bool negative = false;
    // Anything but digits and the minus sign is skipped, which drops the decimal point: "-12.30"
    // gives 1230, then -1230.
    for (const char* c = text; *c; ++c) {
        if (*c == '-') negative = true;
        else if (*c >= '0' && *c <= '9') units = units * 10 + (*c - '0');
    }
    return negative ? -units : units;
}

ShownFigures ShownFigures::ofTrip(double meters, const std::string& mileType, OptDate start, ReportRates& rates) {
    ShownFigures figures;
    figures.tenths = printedUnits(ZVMetricConvertor::getMetersConverted(meters), kDistanceDecimals);
    // Priced on the unrounded miles, not on the tenths shown.
    figures.cents = printedUnits(rates.deduction(ZVMetricConvertor::getMiles(meters), mileType, start), kDeductionDecimals);
    return figures;
}
