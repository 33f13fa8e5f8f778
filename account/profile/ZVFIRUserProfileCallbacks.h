#pragma once
#include <functional>
#include <memory>

#include "account/profile/UserProfileData.h"

// The one shared reader of the signed-in user's cloud profile record.
class ZVFIRUserProfileCallbacks {
public:
    using Completion = std::function<void(bool found, std::shared_ptr<UserProfileData> profile)>;

    static ZVFIRUserProfileCallbacks& instance();

    // Reads "user_records/<uid>" once into the shared profile and answers on
    // the main run loop. With nobody signed in nothing happens; a cancelled
    // read logs "Error %@" and does not answer.
    void getUserRecordWithCompletion(Completion completion);
};
