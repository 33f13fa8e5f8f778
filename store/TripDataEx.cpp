/*
 * Describes a whole trip in the log file, one line per value or place. Small helpers turn each
 * missing part into (null) or 0, so a trip with nothing set gives as many lines as a full one.
 */
#include "store/TripDataEx.h"

#include "platform/foundation/StringFormat.h"
#include "store/ZVDateTimeUtils.h"
#include "store/logging/FileLogger.h"

namespace {
// What a log line shows for a missing value.
constexpr const char* kNil = "(null)";

std::string text(const std::string& s) { return s.empty() ? kNil : s; }

std::string dateText(const OptDate& date) {
    return date ? ZVDateTimeUtils::stringFromDateWithTime(*date) : kNil;
}

double number(const OptDecimal& d) { return d ? d->doubleValue() : 0.0; }

// The format must take two numbers and then a text, in that order. A missing place prints like a
// place with no field set: two zeros and (null).
std::string placeLine(const char* format, const std::shared_ptr<PlaceData>& place) {
    if (!place) return stringWithFormat(format, 0.0, 0.0, kNil);
    return stringWithFormat(format, number(place->latitude_), number(place->longitude_), text(place->address_));
}
}  // namespace

void TripDataEx::logToFile() const {
    // An empty trip takes the place of a missing row, so the lines below need no test of their
    // own. Both choices are existing objects, so the reference binds without copying the trip.
    static const TripData kNoTrip;
    const TripData& trip = tData_ ? *tData_ : kNoTrip;
    FileLogger& log = FileLogger::instance();
    log.writeToTextFileWithText(stringWithFormat("    TripDataEx -> Trip ID %@", text(trip.t_id_)));
    log.writeToTextFileWithText(stringWithFormat("    TripDataEx -> Mileage rate %@", text(trip.mileageRate_)));
    log.writeToTextFileWithText(stringWithFormat("    TripDataEx -> Purpose %@", text(trip.tripName_)));
    log.writeToTextFileWithText(stringWithFormat("    TripDataEx -> Start time %@", dateText(trip.startDate_)));
    log.writeToTextFileWithText(stringWithFormat("    TripDataEx -> End time %@", dateText(trip.endDate_)));
    log.writeToTextFileWithText(stringWithFormat("    ____ TripDataEx -> Meters %0.2f____", number(trip.meters_)));
    log.writeToTextFileWithText(placeLine("    TripDataEx -> Src lat: %f, long:%f, address %@", originPlaceData_));
    log.writeToTextFileWithText(placeLine("    TripDataEx -> Dest lat: %f, long:%f, address %@", destinationPlaceData_));
    // A trip without a vehicle passes empty text here, which text() turns into (null), so it reads
    // the same as a vehicle without a name.
    log.writeToTextFileWithText(
        stringWithFormat("    TripDataEx -> Vehicle name %@", text(vehicleData_ ? vehicleData_->name_ : "")));
}
