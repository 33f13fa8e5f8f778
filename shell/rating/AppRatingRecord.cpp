/*
 * Keeps the rating reminders as one keyed archive in AppSettingManager: records are encoded one by
 * one, read back through initWithCoder(), and replaced as a whole list on each store.
 */
#include "shell/rating/AppRatingRecord.h"

#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"

void AppRatingRecord::encodeWithCoder(NSCoder& coder) const {
    coder.encodeDate("firedDate", fireDate_);
    coder.encodeInteger("status", isFired_ ? 1 : 0);
}

std::shared_ptr<AppRatingRecord> AppRatingRecord::initWithCoder(const NSCoder& coder) {
    auto date = coder.decodeDate("firedDate");
    if (!date) return nullptr;
    auto record = std::make_shared<AppRatingRecord>();
    record->fireDate_ = *date;
    // A missing status counts as not fired, so the reminder stays usable.
    record->isFired_ = coder.decodeInteger("status").value_or(0) == 1;
    return record;
}

namespace AppRatingRecords {

std::vector<std::shared_ptr<AppRatingRecord>> stored() {
    auto archive = AppSettingManager::appReviewReminderArray();
    if (!archive) return {};
    auto records = NSKeyedUnarchiver::unarchiveArrayWithData<AppRatingRecord>(*archive, &AppRatingRecord::initWithCoder);
    return records.value_or(std::vector<std::shared_ptr<AppRatingRecord>>{});
}

void store(const std::vector<std::shared_ptr<AppRatingRecord>>& records) {
    AppSettingManager::setAppReviewReminderArray(NSKeyedArchiver::archivedDataWithRootArray(records));
}

void setAppReminderArray() {
    NSDate due = AppSettingManager::appInstallDate().value_or(NSDate::date());
    std::vector<std::shared_ptr<AppRatingRecord>> records;
    for (int days : {7, 14, 28}) {
        // Each step adds to the previous due date, not to the install date: installed on 1 March,
        // the reminders fall on 8 March, 22 March and 19 April. canShowAppRatingAlert() depends on
        // this ascending order.
        due = ZVDateTimeUtils::addDay(days, due);
        auto record = std::make_shared<AppRatingRecord>();
        record->fireDate_ = due;
        records.push_back(record);
    }
    store(records);
}

}  // namespace AppRatingRecords
