#pragma once
#include <memory>
#include <optional>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/NSDate.h"

// The user-defaults keys of the profile copy and the usage figures.
class UserProfileSettings {
public:
    // "kUserProfileSettings": the archived fields of a profile.
    static void saveUserProfileData(const UserProfileData& profile);
    static std::shared_ptr<UserProfileData> getUserProfileData();  // nullptr when none is stored
    static void removeUserProfileData();
    // "kMilesCurrentYear" and "kMilesUptoLastYear": metres at the last usage push; 0 when unset.
    static void setMilesCurrentYear(double meters);
    static double getMilesCurrentYear();
    static void setMilesUptoLastYear(double meters);
    static double getMilesUptoLastYear();
    // "kLastSentDate": when the usage figures were last computed; nothing removes it.
    static void setLastSentDate(std::optional<NSDate> date);
    static std::optional<NSDate> getLastSentDate();
};
