/*
 * Prices trips by day and mileage type, asking MileageRateProcess only for pairs not yet in the
 * map.
 */
#include "reports/ReportRates.h"

#include <limits>

#include "tracking/rates/MileageRateProcess.h"

double ReportRates::rate(const std::string& mileType, OptDate date) {
    const std::int64_t day = date ? days_.dayOf(*date) : std::numeric_limits<std::int64_t>::min();
    auto key = std::make_pair(day, mileType);
    auto found = rates_.find(key);
    if (found == rates_.end())
        found = rates_.emplace(std::move(key), MileageRateProcess::getMileageValueForDate(date, mileType)).first;
    // Entries are never refreshed, so a changed rate shows only through a new ReportRates.
    return found->second;
}
