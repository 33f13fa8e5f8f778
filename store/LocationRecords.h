#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "store/PlaceData.h"
#include "store/Position.h"

// One location point. The point (0, 0) counts as missing.
struct ZVLocation {
    OptDate date_;
    double latitude_ = 0;
    double longitude_ = 0;
    double accuracy_ = 0;

    static std::shared_ptr<ZVLocation> getCurrentLocation() { return std::make_shared<ZVLocation>(); }
    static bool isNull(const std::shared_ptr<ZVLocation>& location) { return !location || location->isNull(); }
    bool isNull() const { return !hasPosition(latitude_, longitude_); }
    void logToFile() const;  // four lines through the file logger
    void show() const;       // the same four lines to the system log
};

// Either a list of points (t_id_, locations_) or one stored route row.
struct TripRouteData {
    std::string t_id_;
    std::vector<std::shared_ptr<ZVLocation>> locations_;
    OptDecimal latitude_;
    OptDecimal longitude_;
    OptDate timestamp_;
    std::string tr_id_;
};

struct ZVLocationPair {
    std::shared_ptr<ZVLocation> src_;
    std::shared_ptr<ZVLocation> dest_;
};

// What the classifier found: a mileage type and, when an earlier trip matched, its purpose.
struct MileagePurposeData {
    std::string mileage_;
    std::optional<std::string> purpose_;
    void logToFile() const;
    void show() const;
};

// One row of the classifier's history.
struct LocationCategoryData {
    std::string trip_id_;
    std::shared_ptr<PlaceData> srcPlaceData_;
    std::shared_ptr<PlaceData> destPlaceData_;
    OptDate time_;
    std::string mileage_category_;
    std::string purpose_;
    void logToFile() const;
    void show() const;
};

// One rate card: a period and the rate per mile of each mileage type.
struct MileageRateCardData {
    std::string id_;
    OptDate startDate_;
    OptDate endDate_;
    std::map<std::string, Decimal> mileageDict_;
};
