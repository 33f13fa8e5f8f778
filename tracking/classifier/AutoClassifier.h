#pragma once
#include <functional>
#include <memory>
#include <string>

#include "store/LocationRecords.h"
#include "store/repository/LocationCategoryTable.h"

class TrackingParameters;

// Gives a new trip the mileage type and purpose of an earlier trip of the last
// year between the same places, or the way back; the default type otherwise.
// Each step takes the new trip's identifier first (that trip never matches
// itself) and writes what it finds into the given result.
class AutoClassifier {
public:
    AutoClassifier();
    ~AutoClassifier();
    AutoClassifier(const AutoClassifier&) = delete;
    AutoClassifier& operator=(const AutoClassifier&) = delete;

    // Runs the classification on a later turn of the main run loop, even when
    // called there, and hands its result to the completion (also when this
    // classifier is gone by then).
    void classify(const std::string& tripId, const ZVLocationPair& pair,
                  std::function<void(const MileagePurposeData&)> completion);
    MileagePurposeData classify(const std::string& tripId, const ZVLocationPair& pair);

    void classifyLogic(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool findDestMatch(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool findSrcMatch(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool classifyDestFound(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool classifySourceFound(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool classifyDestNotFound(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result);
    bool reverse_match(const std::string& tripId, const std::shared_ptr<ZVLocation>& reverseSrc,
                       const std::shared_ptr<ZVLocation>& reverseDest, MileagePurposeData& result);
    LocationCategoryList create_matched_destination_array(const std::string& tripId,
                                                          const std::shared_ptr<ZVLocation>& matchedDestination);
    LocationCategoryList create_matched_reverse_destination_array(
        const std::string& tripId, const std::shared_ptr<ZVLocation>& matchedReverseDestination);

    // The history of the last classification, newest start first: the year's
    // trips with a place near the classified trip's start or end.
    const LocationCategoryList& full_location_array() const { return full_location_array_; }

private:
    std::shared_ptr<TrackingParameters> trackingParam_;
    LocationCategoryTable location_cat_tbl_;
    LocationCategoryList full_location_array_;
    // Cleared on destruction, so a queued classification knows whether it may use this object.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
