/*
 * Writes a trip to a keyed archive and reads it back. Values are matched by key, so each key has
 * to be spelled the same in the encoder and the decoder. Text that cannot be decoded becomes
 * empty, while dates and numbers may come back unset.
 */
#include "store/TripData.h"

namespace {
// Leaves the key out for an unset value, so an unknown odometer is not archived as a reading of 0.
void encodeDecimal(NSCoder& coder, const char* key, const OptDecimal& value) {
    if (value) coder.encodeDecimal(key, *value);
}
void encodeDate(NSCoder& coder, const char* key, const OptDate& value) {
    if (value) coder.encodeDate(key, *value);
}
}  // namespace

void TripData::encodeWithCoder(NSCoder& coder) const {
    coder.encodeString("t_id", t_id_);
    coder.encodeString("trip_name", tripName_);
    encodeDate(coder, "startDate", startDate_);
    encodeDate(coder, "endDate", endDate_);
    // This key ends in an underscore, unlike the others. Changing it, even on both sides, would
    // lose the rate from archives already written.
    coder.encodeString("mileageRate_", mileageRate_);
    coder.encodeString("notes", notes_);
    encodeDecimal(coder, "startOdometer", startOdometer_);
    encodeDecimal(coder, "endOdometer", endOdometer_);
    encodeDecimal(coder, "totalExpense", totalExpense_);
    encodeDecimal(coder, "meters", meters_);
    coder.encodeString("statusType", statusType_);
}

std::shared_ptr<TripData> TripData::initWithCoder(const NSCoder& coder) {
    auto trip = std::make_shared<TripData>();
    trip->t_id_ = coder.decodeString("t_id").value_or("");
    trip->tripName_ = coder.decodeString("trip_name").value_or("");
    trip->startDate_ = coder.decodeDate("startDate");
    trip->endDate_ = coder.decodeDate("endDate");
    trip->mileageRate_ = coder.decodeString("mileageRate_").value_or("");
    trip->notes_ = coder.decodeString("notes").value_or("");
    trip->startOdometer_ = coder.decodeDecimal("startOdometer");
    trip->endOdometer_ = coder.decodeDecimal("endOdometer");
    trip->totalExpense_ = coder.decodeDecimal("totalExpense");
    trip->meters_ = coder.decodeDecimal("meters");
    trip->statusType_ = coder.decodeString("statusType").value_or("");
    return trip;
}
