#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/TripData.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/TripDataTable.h"

// A moment on the device's wall clock (the fixture's zone is New York).
inline NSDate localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return ZVDateTimeUtils::dateWithYear(year, month, day, hour, minute, second);
}

// Stores a trip that starts at `start`; its name says when, for readable failures.
inline std::shared_ptr<TripData> storeTrip(NSDate start, const std::string& name, const std::string& type = "Business") {
    auto trip = std::make_shared<TripData>();
    trip->tripName_ = name;
    trip->mileageRate_ = type;
    trip->startDate_ = start;
    return TripDataTable().insert(trip);
}

inline std::vector<std::string> namesOf(const TripDataList& trips) {
    std::vector<std::string> names;
    for (const auto& trip : trips) names.push_back(trip->tripName_);
    return names;
}
