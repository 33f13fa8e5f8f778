#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "account/profile/UserProfileData.h"
#include "platform/cloud/FIRDatabase.h"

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

    // Observers of the children of a database node ("user_records", say), for
    // a developer's use: the child-added one takes no action, the
    // child-removed one drops the removed child's key from fireDict_. The
    // handle removes the observer (FIRDatabase::removeObserverWithHandle).
    FIRDatabaseHandle observeChildAdded(const std::string& path);
    FIRDatabaseHandle observeChildRemoved(const std::string& path);

    // Child keys a caller keeps of the observed node.
    std::map<std::string, nlohmann::json> fireDict_;
};
