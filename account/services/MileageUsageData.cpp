/*
 * Pushes usage data to the signed-in user's cloud record along two paths. The usage push works on
 * the profile that a record read hands over, fills it step by step and writes it whole. The trip
 * counts raise one text counter in the shared UserProfileData and write just that key. Both depend
 * on asynchronous reads, so the account is compared by uid again before a late result is written.
 * Counts that cannot be applied yet wait in a queue shared by all MileageUsageData objects.
 */
#include "account/services/MileageUsageData.h"

#include <charconv>
#include <cstdint>
#include <deque>

#include "account/profile/UserAuthSettings.h"
#include "account/services/AppVersion.h"
#include "account/services/CloudTexts.h"
#include "account/services/MileageController.h"
#include "account/services/ZVFIRUserMileageTable.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/StringFormat.h"
#include "store/DeviceModelInfo.h"
#include "store/logging/FileLogger.h"
#include "trips/services/MapController.h"

namespace {
// A counter that is not a whole number counts as 0, like a number read from text.
std::int64_t wholeNumber(const std::string& text) {
    // The zero stays when from_chars finds no leading digits or the number is too large. Parsing
    // stops at the first character that doesn't fit: "12x" gives 12, while " 7" gives 0 because
    // leading blanks are not skipped.
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// Ties the profile member to its record key, so the value raised in memory and the one written to
// the cloud stay the same counter.
struct Counter {
    std::string UserProfileData::*field;
    const char* key;
};

// The match is exact and case-sensitive: "business" gives no counter.
std::optional<Counter> counterFor(const std::string& mileageType) {
    if (mileageType == "Business") return Counter{&UserProfileData::user_type_business_, "user_type_business"};
    if (mileageType == "Personal") return Counter{&UserProfileData::user_type_personal_, "user_type_personal"};
    if (mileageType == "Medical") return Counter{&UserProfileData::user_type_medical_, "user_type_medical"};
    if (mileageType == "Charity") return Counter{&UserProfileData::user_type_charity_, "user_type_charity"};
    return std::nullopt;
}

// The profile must already hold the right account's record. The new text stays in the shared
// profile, so two calls in a row take "4" to "5" and then "6" without another read.
void raise(const Counter& counter) {
    auto profile = UserProfileData::instance();
    std::string& value = (*profile).*counter.field;
    value = stringWithFormat("%ld", long(wholeNumber(value) + 1));
    ZVFIRUserProfileTable::instance().updateUserTypeCount(counter.key, value);
}

// Counts that wait for the record of the account they belong to.
std::deque<std::pair<std::string, Counter>>& waitingCounts() {
    static std::deque<std::pair<std::string, Counter>> waiting;
    return waiting;
}
}  // namespace

void MileageUsageData::updateUserTypeCount(const std::string& mileageType) {
    auto counter = counterFor(mileageType);
    auto user = FIRAuth::auth().currentUser();
    if (!counter || !user) return;
    // Even with the record loaded, a count joins the queue while others wait.
    if (UserProfileData::instance()->loadedForUid_ == user->uid && waitingCounts().empty()) return raise(*counter);
    waitingCounts().emplace_back(user->uid, *counter);
    if (waitingCounts().size() > 1) return;  // the read already asked for will serve this count too
    auto flush = [](bool loaded) {
        auto current = FIRAuth::auth().currentUser();
        // The queue is emptied before any count is raised, so one added from then on finds it
        // empty and asks for its own read. A failed read drops the whole batch, and counts queued
        // under account A are dropped if B is signed in when the read ends.
        auto waiting = std::move(waitingCounts());
        waitingCounts().clear();
        for (const auto& [uid, c] : waiting)
            if (loaded && current && current->uid == uid && UserProfileData::instance()->loadedForUid_ == uid) raise(c);
    };
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [flush](bool, std::shared_ptr<UserProfileData>) { flush(true); },
        [flush](const std::string&) { flush(false); });
}

void MileageUsageData::updateLastSeenDateEtc(const std::shared_ptr<UserProfileData>& profile) {
    profile->last_seen_date_ = CloudTexts::longDate(NSDate::date());
    auto& auth = UserAuthSettings::instance();
    if (auth.getUserName().empty() && !profile->name_.empty()) {
        auth.setString(profile->name_, "name");
        auth.save();
    }
    DeviceModelInfo().setDeviceInfo(profile);
    profile->app_version_ = AppVersion::shortVersionString();
    profile->version_string_ = "1.0";
    // Copied now because the profile object is shared and may hold another account's record by the
    // time the place lookup ends.
    const std::string uid = profile->loadedForUid_;
    MapController().setLatLongAddress(profile, [profile, uid](bool) {
        // The place of one account is never written into another's record.
        auto user = FIRAuth::auth().currentUser();
        if (user && user->uid == uid && profile->loadedForUid_ == uid)
            ZVFIRUserProfileTable::instance().update_user_record(profile);
    });
}

void MileageUsageData::lastSeenUsageData() {
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool, std::shared_ptr<UserProfileData> profile) {
            if (!profile) return;
            // A record that was never written (its first write failed) is made now, then filled in below.
            if (profile->isNull) {
                ZVFIRUserProfileTable::instance().insert_user_record();
                profile->isNull = false;
            }
            MileageUsageData().updateLastSeenDateEtc(profile);
            // The figures go in before the write below, which does not depend on the place lookup
            // started above; that lookup's own write carries the same profile object, figures
            // included.
            MileageController::instance().updateMileageUsageData(profile);
            ZVFIRUserProfileTable::instance().update_user_record(profile);
            MileageController::instance().updateUserMileage(
                [](bool found, std::vector<UserMileageData> years, std::vector<UserMileageData> months) {
                    // With nothing found, both mileage tables are left as they are in the cloud.
                    if (!found) return;
                    ZVFIRUserMileageTable::instance().updateAnnualMileage(years);
                    ZVFIRUserMileageTable::instance().updateMonthlyMileage(months);
                });
        });
}
