#pragma once
#include <memory>

#include "account/profile/UserProfileData.h"

// The one shared writer of the signed-in user's cloud profile record.
class ZVFIRUserProfileTable {
public:
    static ZVFIRUserProfileTable& instance();

    // Keeps the profile locally, then replaces "user_records/<uid>" with it.
    // Nothing is reported back; with nobody signed in only the local copy is kept.
    void update_user_record(const std::shared_ptr<UserProfileData>& profile);
};
