/*
 * Keeps usage figures current in the user's profile record. Counting works on the shared profile
 * in memory and hands it straight to the writer, while the last-seen push first has the reader
 * fetch the cloud record and changes the profile only once the answer arrives. Both end in
 * update_user_record, which stores the profile locally and sends it to the cloud.
 */
#include "account/profile/MileageUsageData.h"

#include <charconv>
#include <cstdint>

#include "account/profile/UserProfileData.h"
#include "account/profile/ZVFIRUserProfileCallbacks.h"
#include "account/profile/ZVFIRUserProfileTable.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/foundation/NSDateFormatter.h"

namespace {
// A counter that is not a whole number counts as 0, like a number read from text.
std::int64_t wholeNumber(const std::string& text) {
    // from_chars leaves n alone when it finds no number and stops at the first character that
    // doesn't fit, so "" and "abc" give 0 and "12.5" gives 12.
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}
}  // namespace

void MileageUsageData::updateUserTypeCount(const std::string& mileageType) {
    auto profile = UserProfileData::instance();
    std::string* counter = mileageType == "Business"   ? &profile->user_type_business_
                           : mileageType == "Personal" ? &profile->user_type_personal_
                           : mileageType == "Medical"  ? &profile->user_type_medical_
                           : mileageType == "Charity"  ? &profile->user_type_charity_
                                                       : nullptr;
    // Counters are kept as text: "7" becomes "8", and an empty one becomes "1".
    if (counter) *counter = std::to_string(wholeNumber(*counter) + 1);
    ZVFIRUserProfileTable::instance().update_user_record(profile);
}

void MileageUsageData::lastSeenUsageData() {
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool, std::shared_ptr<UserProfileData> profile) {
            // A user without a record has nothing to refresh.
            if (!profile || profile->isNull) return;
            NSDateFormatter longDate;
            longDate.dateFormat = "yyyy-MM-dd HH:mm:ss.SSS";
            profile->last_seen_date_ = longDate.stringFromDate(NSDate::date());
            profile->device_os_version_ = DeviceInfoProvider::current().systemVersion;
            profile->version_string_ = "1.0";
            ZVFIRUserProfileTable::instance().update_user_record(profile);
        });
}
