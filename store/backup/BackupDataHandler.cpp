/*
 * Stamps the profile from inside the read's callback, so the write can only follow a successful
 * read.
 */
#include "store/backup/BackupDataHandler.h"

#include "account/services/CloudTexts.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "platform/foundation/NSDate.h"

void BackupDataHandler::sendLastManualBackupDate() {
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool /*found*/, std::shared_ptr<UserProfileData> profile) {
            // Without a record there is nothing to stamp, and no new one is created.
            if (!profile) return;
            profile->last_manual_backup_date_ = CloudTexts::longDate(NSDate::date());
            ZVFIRUserProfileTable::instance().update_user_record(profile);
        });
}
