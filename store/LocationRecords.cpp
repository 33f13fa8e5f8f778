/*
 * Turns location points and classifier records into labelled text lines. Each record type has one
 * dump function that formats its lines and hands them to a sink, and the public methods differ
 * only in the sink they pass: the file logger or the system log. A line added to a dump function
 * therefore appears in both outputs.
 */
#include "store/LocationRecords.h"

#include <functional>
#include <string>

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "store/ZVDateTimeUtils.h"
#include "store/logging/FileLogger.h"

namespace {
using LineSink = std::function<void(const std::string&)>;

void toFile(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

// A missing value prints as the platform prints nil.
std::string dateText(const OptDate& date) {
    return date ? ZVDateTimeUtils::stringFromDateWithTime(*date) : std::string("(null)");
}

// A missing place, or one without a coordinate, reads as 0, 0.
double degrees(const std::shared_ptr<PlaceData>& place, OptDecimal PlaceData::*field) {
    // The member pointer selects latitude or longitude, so one helper serves both. The place is
    // tested before the field, since reading a field through a null pointer is undefined. A place
    // with latitude 12.5 and no longitude gives 12.5 and 0.0.
    return place && (*place).*field ? ((*place).*field)->doubleValue() : 0.0;
}

void dumpLocation(const ZVLocation& l, const LineSink& out) {
    out(stringWithFormat("ZVLocation->Date %@", dateText(l.date_)));
    out(stringWithFormat("ZVLocation->Latitude %f", l.latitude_));
    out(stringWithFormat("ZVLocation->Longitude %f", l.longitude_));
    out(stringWithFormat("ZVLocation->Accuracy %f", l.accuracy_));
}

void dumpPurpose(const MileagePurposeData& p, const LineSink& out) {
    out(stringWithFormat("MileagePurposeData->Mileage %@", p.mileage_));
    // Only an unset purpose becomes (null); one that is set but empty is passed on as it is.
    out(stringWithFormat("MileagePurposeData->Purpose %@", p.purpose_.value_or("(null)")));
}

void dumpCategory(const LocationCategoryData& c, const LineSink& out) {
    out(stringWithFormat("LCD->Trip_ID %@", c.trip_id_));
    out(stringWithFormat("LCD->SRC_LATITUDE %f, LONGITUDE %f", degrees(c.srcPlaceData_, &PlaceData::latitude_),
                         degrees(c.srcPlaceData_, &PlaceData::longitude_)));
    out(stringWithFormat("LCD->DEST_LATITUDE %f, LONGITUDE %f", degrees(c.destPlaceData_, &PlaceData::latitude_),
                         degrees(c.destPlaceData_, &PlaceData::longitude_)));
    out(stringWithFormat("LCD->Time %@", dateText(c.time_)));
    out(stringWithFormat("LCD->Mileage_Cat %@", c.mileage_category_));
    out(stringWithFormat("LCD->Purpose %@", c.purpose_));
}
}  // namespace

void ZVLocation::logToFile() const { dumpLocation(*this, toFile); }
// Shares dumpLocation with logToFile, so the two outputs cannot drift apart in wording or order.
void ZVLocation::show() const { dumpLocation(*this, SystemLog::write); }
void MileagePurposeData::logToFile() const { dumpPurpose(*this, toFile); }
void MileagePurposeData::show() const { dumpPurpose(*this, SystemLog::write); }
void LocationCategoryData::logToFile() const { dumpCategory(*this, toFile); }
void LocationCategoryData::show() const { dumpCategory(*this, SystemLog::write); }
