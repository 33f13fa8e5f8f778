/*
 * Looks through stored trips for the one whose type and purpose suit a new trip best. classify()
 * sets the default type, loads the history into full_location_array_ and hands over to
 * classifyLogic(), which chooses a branch by which end of the new trip is known. The steps share
 * that list and one result: a match overwrites what an earlier step wrote, and a step without a
 * match leaves it alone. The steps therefore need the history loaded first, and since it is
 * ordered newest first, the first match is the most recent one.
 */
#include "tracking/classifier/AutoClassifier.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/GreatCircle.h"
#include "store/AppSettingManager.h"
#include "store/Position.h"
#include "store/ZVDateTimeUtils.h"
#include "tracking/location/TrackingParameters.h"

namespace {
constexpr int kHistoryDays = 365;

// A point and a place are near when both have a position and lie within the
// radius (a distance of exactly the radius counts). A missing position reads
// as (0, 0) and must not match another missing one.
bool isNear(const std::shared_ptr<ZVLocation>& point, const std::shared_ptr<PlaceData>& place, double radius) {
    // The place has to be checked before its latitude and longitude are read, as both are
    // dereferenced below.
    if (ZVLocation::isNull(point) || !place || place->isNull()) return false;
    double latitude = place->latitude_->doubleValue();
    double longitude = place->longitude_->doubleValue();
    if (!hasPosition(latitude, longitude)) return false;
    return GreatCircle::distance({point->latitude_, point->longitude_}, {latitude, longitude}) <= radius;
}

void copyRow(const LocationCategoryData& row, MileagePurposeData& result) {
    result.mileage_ = row.mileage_category_;
    result.purpose_ = row.purpose_;
}

// Gives the reverse search points of its own; a missing point stays missing.
std::shared_ptr<ZVLocation> copyOf(const std::shared_ptr<ZVLocation>& point) {
    return point ? std::make_shared<ZVLocation>(*point) : nullptr;
}

const char* truth(bool value) { return value ? "True" : "False"; }
}  // namespace

AutoClassifier::AutoClassifier() : trackingParam_(TrackingParameters::instance()) {}

AutoClassifier::~AutoClassifier() { *alive_ = false; }

void AutoClassifier::classify(const std::string& tripId, const ZVLocationPair& pair,
                              std::function<void(const MileagePurposeData&)> completion) {
    // The lambda holds a share of the flag, so it can be read after this object is gone. In that
    // case a temporary classifier does the work, and the raw pointer to this object is not
    // touched.
    dispatch_async_main([this, alive = alive_, tripId, pair, completion = std::move(completion)] {
        MileagePurposeData result = *alive ? classify(tripId, pair) : AutoClassifier().classify(tripId, pair);
        if (completion) completion(result);
    });
}

MileagePurposeData AutoClassifier::classify(const std::string& tripId, const ZVLocationPair& pair) {
    MileagePurposeData result;
    // Set before any search, so it is what remains when no step finds a match.
    result.mileage_ = AppSettingManager::getDefaultMileageaType();
    NSDate now = NSDate::date();
    // Every match below is of a place near the new trip's start or end: only
    // the year's trips with such a place are read whole.
    std::vector<CLLocationCoordinate2D> points;
    for (const auto& point : {pair.src_, pair.dest_})
        if (point) points.push_back({point->latitude_, point->longitude_});
    // The radius is the one the matching steps use. A smaller one here would drop trips those
    // steps would have accepted.
    full_location_array_ = location_cat_tbl_.getNear(ZVDateTimeUtils::subtractDate(now, kHistoryDays), now, false,
                                                     points, trackingParam_->defaultAutoClassifyDistance());
    classifyLogic(tripId, pair, result);
    return result;
}

// A known destination outranks a known start. The find steps already write a usable answer, and
// the step after each tries to better it, so the returned flags are not needed here.
void AutoClassifier::classifyLogic(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result) {
    if (findDestMatch(tripId, pair, result))
        classifyDestFound(tripId, pair, result);
    else if (findSrcMatch(tripId, pair, result))
        classifySourceFound(tripId, pair, result);
    else
        classifyDestNotFound(tripId, pair, result);
}

// Takes the first trip in the list that ended near the new destination, wherever it started.
bool AutoClassifier::findDestMatch(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result) {
    double radius = trackingParam_->defaultAutoClassifyDistance();
    for (const auto& row : full_location_array_) {
        if (row->trip_id_ == tripId || !isNear(pair.dest_, row->destPlaceData_, radius)) continue;
        copyRow(*row, result);
        return true;
    }
    return false;
}

// The counterpart for the start: any trip that began near the new start will do, wherever it went.
bool AutoClassifier::findSrcMatch(const std::string& tripId, const ZVLocationPair& pair, MileagePurposeData& result) {
    double radius = trackingParam_->defaultAutoClassifyDistance();
    for (const auto& row : full_location_array_) {
        if (row->trip_id_ == tripId || !isNear(pair.src_, row->srcPlaceData_, radius)) continue;
        copyRow(*row, result);
        return true;
    }
    return false;
}

// Prefers a trip with both ends alike, then the way back, and otherwise keeps what findDestMatch()
// wrote. For a new trip from C to B with only A to B in the history, the values of A to B stay; if
// there is also a trip D to C, reverse_match() replaces them with those of D to C.
bool AutoClassifier::classifyDestFound(const std::string& tripId, const ZVLocationPair& pair,
                                       MileagePurposeData& result) {
    double radius = trackingParam_->defaultAutoClassifyDistance();
    for (const auto& row : create_matched_destination_array(tripId, pair.dest_)) {
        if (!isNear(pair.src_, row->srcPlaceData_, radius)) continue;
        copyRow(*row, result);
        return true;
    }
    // The ends are swapped on purpose: the new destination is the start of the way back, and the
    // new start is its end.
    bool matched = reverse_match(tripId, copyOf(pair.dest_), copyOf(pair.src_), result);
    if (!matched) SystemLog::write(stringWithFormat("reverse_match isPartialMatch %s", truth(false)));
    return matched;
}

// Reached when no other trip ended near the new destination but one began near the new start. A
// trip that ended near the new start replaces that answer; without one it stands.
bool AutoClassifier::classifySourceFound(const std::string& tripId, const ZVLocationPair& pair,
                                         MileagePurposeData& result) {
    bool matched = reverse_match(tripId, copyOf(pair.dest_), copyOf(pair.src_), result);
    SystemLog::write(stringWithFormat("classifySourceFound isMatchFound %s", truth(matched)));
    return matched;
}

// Reached when neither end matched in its own role, so only swapped roles are left: a trip that
// ended at the new start, then one that began at the new destination. If both fail, the result
// still holds the default type.
bool AutoClassifier::classifyDestNotFound(const std::string& tripId, const ZVLocationPair& pair,
                                          MileagePurposeData& result) {
    if (reverse_match(tripId, copyOf(pair.dest_), copyOf(pair.src_), result)) return true;
    SystemLog::write(stringWithFormat("classifyDestNotFound isPartialMatch %s", truth(false)));
    // A trip that started where the new one ended.
    double radius = trackingParam_->defaultAutoClassifyDistance();
    for (const auto& row : full_location_array_) {
        if (row->trip_id_ == tripId || !isNear(pair.dest_, row->srcPlaceData_, radius)) continue;
        copyRow(*row, result);
        return true;
    }
    return false;
}

// Half a match is enough here. For a new trip from A to B it takes the newest trip that ended near
// A, and then the newest from B to A if there is one. It returns false, with the result untouched,
// only when nothing ended near A.
bool AutoClassifier::reverse_match(const std::string& tripId, const std::shared_ptr<ZVLocation>& reverseSrc,
                                   const std::shared_ptr<ZVLocation>& reverseDest, MileagePurposeData& result) {
    double radius = trackingParam_->defaultAutoClassifyDistance();
    // A trip that ended where the new one started...
    LocationCategoryList endingThere = create_matched_reverse_destination_array(tripId, reverseDest);
    if (endingThere.empty()) return false;
    copyRow(*endingThere.front(), result);
    // ...and, better, one that also started where the new one ends: the exact way back.
    for (const auto& row : endingThere) {
        if (!isNear(reverseSrc, row->srcPlaceData_, radius)) continue;
        copyRow(*row, result);
        // Stopping at the first hit keeps the newest exact way back.
        break;
    }
    return true;
}

// Keeps the order of the history, on which reverse_match() relies when it takes the front entry as
// the newest.
LocationCategoryList AutoClassifier::create_matched_destination_array(
    const std::string& tripId, const std::shared_ptr<ZVLocation>& matchedDestination) {
    double radius = trackingParam_->defaultAutoClassifyDistance();
    LocationCategoryList matched;
    for (const auto& row : full_location_array_)
        if (row->trip_id_ != tripId && isNear(matchedDestination, row->destPlaceData_, radius)) matched.push_back(row);
    return matched;
}

// The filter is the same, on where the earlier trip ended; only the point differs, as
// reverse_match() passes the new trip's start.
LocationCategoryList AutoClassifier::create_matched_reverse_destination_array(
    const std::string& tripId, const std::shared_ptr<ZVLocation>& matchedReverseDestination) {
    return create_matched_destination_array(tripId, matchedReverseDestination);
}
