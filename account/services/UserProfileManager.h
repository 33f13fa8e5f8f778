#pragma once
#include <memory>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/NSDate.h"

// Fills the profile of a signed-in user who has no cloud record yet.
class UserProfileManager {
public:
    std::shared_ptr<UserProfileData> initializeNewProfileData(const std::shared_ptr<UserProfileData>& profile);

    // The figures, place, backup dates and counts of a record that starts at
    // `created`, with the device and versions.
    static void resetFigures(UserProfileData& profile, NSDate created);
    // Device, versions and the record's own version: what every sign-in refreshes.
    static void setDeviceAndVersions(UserProfileData& profile);
};
