/*
 * Keeps a local copy of the profile and a few usage figures in the user defaults. Each setter
 * synchronizes at once, and each getter reads the defaults afresh, so no state is held here. The
 * profile travels as the record that UserProfileData builds and is rebuilt from it on reading.
 */
#include "account/profile/UserProfileSettings.h"

#include "platform/foundation/NSUserDefaults.h"

namespace {
NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
}  // namespace

void UserProfileSettings::saveUserProfileData(const UserProfileData& profile) {
    defaults().setObject("kUserProfileSettings", profile.toRecord());
    defaults().synchronize();
}

// Builds a separate object on every call; changing it affects neither the shared profile nor the
// stored copy.
std::shared_ptr<UserProfileData> UserProfileSettings::getUserProfileData() {
    auto stored = defaults().objectForKey("kUserProfileSettings");
    // A stored value of another type is treated like none at all, so callers must be ready for
    // nullptr.
    if (!stored || !stored->is_object()) return nullptr;
    auto profile = std::make_shared<UserProfileData>();
    profile->setFromRecord(*stored);
    return profile;
}

void UserProfileSettings::removeUserProfileData() {
    defaults().removeObjectForKey("kUserProfileSettings");
    defaults().synchronize();
}

void UserProfileSettings::setMilesCurrentYear(double meters) {
    defaults().setNumber("kMilesCurrentYear", meters);
    defaults().synchronize();
}

// A stored 0 and an unset key look the same to the caller.
double UserProfileSettings::getMilesCurrentYear() { return defaults().numberForKey("kMilesCurrentYear").value_or(0); }

void UserProfileSettings::setMilesUptoLastYear(double meters) {
    defaults().setNumber("kMilesUptoLastYear", meters);
    defaults().synchronize();
}

double UserProfileSettings::getMilesUptoLastYear() {
    return defaults().numberForKey("kMilesUptoLastYear").value_or(0);
}

void UserProfileSettings::setLastSentDate(std::optional<NSDate> date) {
    // Passing no date removes the key, after which getLastSentDate() should find none.
    if (date)
        defaults().setDate("kLastSentDate", *date);
    else
        defaults().removeObjectForKey("kLastSentDate");
    defaults().synchronize();
}

std::optional<NSDate> UserProfileSettings::getLastSentDate() { return defaults().dateForKey("kLastSentDate"); }
