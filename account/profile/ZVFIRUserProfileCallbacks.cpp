/*
 * Fetches the signed-in user's record from the cloud into the shared profile and then passes that
 * profile to the caller. The answer comes later through the completion, which runs only when the
 * read succeeds.
 */
#include "account/profile/ZVFIRUserProfileCallbacks.h"

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

ZVFIRUserProfileCallbacks& ZVFIRUserProfileCallbacks::instance() {
    static ZVFIRUserProfileCallbacks reader;
    return reader;
}

void ZVFIRUserProfileCallbacks::getUserRecordWithCompletion(Completion completion) {
    auto user = FIRAuth::auth().currentUser();
    // The completion is dropped here, so a caller must not wait for it to finish its own work.
    if (!user) return;
    FIRDatabase::database().observeSingleEvent(
        "user_records/" + user->uid,
        [completion](const FIRDatabase::Snapshot& snapshot) {
            auto profile = UserProfileData::instance();
            if (snapshot && snapshot->is_object()) {
                profile->setFromRecord(*snapshot);
                profile->isNull = false;
            } else {
                // Only the flag changes: the fields keep what they held before the read.
                profile->isNull = true;
            }
            // The first argument is true with or without a record, so callers tell the two apart
            // by isNull.
            if (completion) completion(true, profile);
        },
        [](const std::string& error) {
            FileLogger::instance().writeToTextFileWithText(stringWithFormat("Error %@", error));
        });
}
