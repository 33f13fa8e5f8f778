#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/profile/UserProfileData.h"

// The one shared reader of the signed-in user's cloud profile record.
class ZVFIRUserProfileCallbacks {
public:
    using Completion = std::function<void(bool found, std::shared_ptr<UserProfileData> profile)>;
    using Failure = std::function<void(const std::string& error)>;

    static ZVFIRUserProfileCallbacks& instance();

    // Reads "user_records/<uid>" once into the shared profile and answers on
    // the main run loop. With nobody signed in nothing happens; a cancelled
    // read logs "Error %@" and calls `failed` (when given) instead. An answer
    // that arrives after the account changed is dropped: it is another user's.
    void getUserRecordWithCompletion(Completion completion, Failure failed = {});
};
