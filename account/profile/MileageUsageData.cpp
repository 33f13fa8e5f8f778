#include "account/profile/MileageUsageData.h"

#include <charconv>
#include <cstdint>

#include "account/profile/UserProfileData.h"
#include "account/profile/ZVFIRUserProfileTable.h"

namespace {
// A counter that is not a whole number counts as 0, like a number read from text.
std::int64_t wholeNumber(const std::string& text) {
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
    if (counter) *counter = std::to_string(wholeNumber(*counter) + 1);
    ZVFIRUserProfileTable::instance().update_user_record(profile);
}
