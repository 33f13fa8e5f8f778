/*
 * Writes the user's profile record to the cloud database and keeps a local copy of it. The two
 * insert methods prepare a profile for a new or returning account and hand it to
 * update_user_record, which saves the local copy and sends the whole record. Single counts and
 * removal requests go out by shorter paths of their own. The signed-in account decides every cloud
 * path, so with nobody signed in nothing is sent. Before the Google insert, the stored record must
 * have been read into the profile, since that read tells a returning user from a new one.
 */
#include "account/services/ZVFIRUserProfileTable.h"

#include <cstdlib>

#include "account/profile/UserAuthSettings.h"
#include "account/profile/UserProfileSettings.h"
#include "account/services/CloudTexts.h"
#include "account/services/UserProfileManager.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
using Field = std::string UserProfileData::*;

void logElapsed(const char* what, double start) {
    FileLogger::instance().writeToTextFileWithText(
        stringWithFormat(what, (Clock::current().now() - start) * 1000));
}
// The account's display name; Apple gives none, only the given name its sheet
// handed over at sign-in, which the account dictionary keeps.
std::string providerName(const FIRUser& user) {
    return user.displayName.empty() ? UserAuthSettings::instance().getUserName() : user.displayName;
}
}  // namespace

ZVFIRUserProfileTable& ZVFIRUserProfileTable::instance() {
    static ZVFIRUserProfileTable writer;
    return writer;
}

void ZVFIRUserProfileTable::updateNilValue(UserProfileData& profile) {
    // Text fields are never nil here: an empty one is written as "". Only the
    // counts need a value (put in by push_back: assigning "0" to the empty
    // string draws a false -Wrestrict from GCC 12's optimiser).
    for (Field field : {&UserProfileData::user_type_business_, &UserProfileData::user_type_personal_,
                        &UserProfileData::user_type_medical_, &UserProfileData::user_type_charity_})
        if ((profile.*field).empty()) (profile.*field).push_back('0');
}

void ZVFIRUserProfileTable::update_user_record(const std::shared_ptr<UserProfileData>& profile, Completion done) {
    if (!profile) return;
    // Saved before the sign-in check, so the local copy is kept even when no cloud write can
    // follow.
    UserProfileSettings::saveUserProfileData(*profile);
    auto user = FIRAuth::auth().currentUser();
    if (!user) {
        if (done) done(false);
        return;
    }
    // Address and id are taken from the signed-in account, so the record agrees with the path it
    // is written to, whatever the profile held before.
    profile->email_ = user->email;
    profile->user_id_ = user->uid;
    profile->show();
    // This changes the caller's own object: an empty count stays "0" in memory, although the loop
    // below leaves it out of the record sent.
    updateNilValue(*profile);

    nlohmann::ordered_json record = profile->toRecord();
    // The place goes with the record but not into the archived copy.
    record["latitude"] = profile->latitude_;
    record["longitude"] = profile->longitude_;
    record["address"] = profile->address_;
    record["app_version"] = profile->app_version_;
    // "12" stays; "0", a negative number or a text that does not start with a number is dropped.
    // toRecord must supply all four keys as text, because get<std::string> throws on anything
    // else.
    for (auto key : {"user_type_personal", "user_type_business", "user_type_medical", "user_type_charity"}) {
        std::string count = record[key].get<std::string>();
        if (std::atol(count.c_str()) <= 0) record.erase(key);
    }
    const double start = Clock::current().now();
    // The full path is the key of the update, so the record replaces the whole node: a field
    // missing from it does not survive in the cloud.
    FIRDatabase::database().updateChildValues(
        nlohmann::json{{"/user_records/" + user->uid, nlohmann::json(record)}},
        [start, done](std::shared_ptr<NSError> error) {
            logElapsed("PERF_MILE_TEST -> WRITE_USERRECORD Time elapsed: %f ms", start);
            if (error)
                FileLogger::instance().writeToTextFileWithText(
                    stringWithFormat("Update user record error %@", error->localizedDescription()));
            if (done) done(!error);
        });
}

void ZVFIRUserProfileTable::updateUserTypeCount(const std::string& key, const std::string& count, Completion done) {
    auto user = FIRAuth::auth().currentUser();
    if (!user) {
        if (done) done(false);
        return;
    }
    // Here the path is the user's node and the key a child of it, so the record's other fields
    // stay. The count goes as text because the profile reader refuses a record whose fields are
    // not text. The profile in memory is not touched.
    FIRDatabase::database().updateChildValues("user_records/" + user->uid, {{key, count}},
                                              [done](std::shared_ptr<NSError> error) {
                                                  if (done) done(!error);
                                              });
}

void ZVFIRUserProfileTable::insert_user_record(std::function<void()> completion) {
    auto user = FIRAuth::auth().currentUser();
    if (!user) return;
    auto profile = UserProfileData::instance();
    auto& auth = UserAuthSettings::instance();
    const NSDate now = NSDate::date();
    // Clearing comes first, so nothing of an earlier account reaches the new record; the fields
    // set below would be lost if it came later.
    profile->clear();
    profile->user_id_ = user->uid;
    profile->email_ = user->email;
    profile->name_ = auth.getUserName();
    profile->created_date_ = CloudTexts::longDate(now);
    profile->last_seen_date_ = profile->created_date_;
    profile->email_subscription_ = auth.getEmailSubscription();
    profile->email_subscription_date_ = profile->email_subscription_ == "Yes" ? profile->created_date_ : "none";
    UserProfileManager::resetFigures(*profile, now);
    // Marks the shared profile as this account's, which lets a later read of the same account keep
    // trip counts raised here in the meantime.
    profile->loadedForUid_ = user->uid;
    // The result of the write is not passed on: completion runs after a failed write too.
    update_user_record(profile, [completion](bool) {
        if (completion) completion();
    });
}

void ZVFIRUserProfileTable::insert_user_record_using_google(const std::shared_ptr<UserProfileData>& profile,
                                                            Completion completion) {
    auto user = FIRAuth::auth().currentUser();
    if (!user || !profile) {
        if (completion) completion(false);
        return;
    }
    // Both values are set by getUserRecordWithCompletion. A read that found no record sets isNull,
    // so the account counts as new; a profile loaded for another uid does too, and its figures are
    // reset.
    const bool existing = !profile->isNull && profile->loadedForUid_ == user->uid;
    if (existing) {
        // A returning user: the stored figures, counts, dates, name and subscription stay.
        profile->last_seen_date_ = CloudTexts::longDate(NSDate::date());
        if (profile->name_.empty()) profile->name_ = providerName(*user);
        UserProfileManager::setDeviceAndVersions(*profile);
    } else {
        std::string createdText = profile->created_date_;
        NSDate created = NSDate::date();
        // An empty or unreadable date gives way to the present moment. One that can be read keeps
        // its text, and its date is the one passed to resetFigures.
        if (auto parsed = createdText.empty() ? std::nullopt : CloudTexts::dateFromLongDate(createdText))
            created = *parsed;
        else
            createdText = CloudTexts::longDate(created);
        profile->name_ = providerName(*user);
        profile->created_date_ = createdText;
        profile->last_seen_date_ = CloudTexts::longDate(created);
        profile->email_subscription_ = UserAuthSettings::instance().getEmailSubscription();
        profile->email_subscription_date_ =
            profile->email_subscription_ == "Yes" ? CloudTexts::longDate(created) : "none";
        UserProfileManager::resetFigures(*profile, created);
    }
    profile->user_id_ = user->uid;
    profile->email_ = user->email;
    profile->loadedForUid_ = user->uid;
    update_user_record(profile);
    // True means that the write was started, not that the cloud took it; a refused write shows
    // only in the log.
    if (completion) completion(true);
}

void ZVFIRUserProfileTable::delete_user_record(const std::shared_ptr<UserProfileData>& profile, Completion completion) {
    if (profile) UserProfileSettings::saveUserProfileData(*profile);
    auto user = FIRAuth::auth().currentUser();
    if (!user) {
        if (completion) completion(false);
        return;
    }
    const UserProfileData empty;
    // Without a profile the request still goes out, with the account's own address and the blank
    // profile's values for the rest.
    const UserProfileData& p = profile ? *profile : empty;
    nlohmann::json request = {{"created_date", p.created_date_},
                              {"delete_request_date", CloudTexts::longDate(NSDate::date())},
                              {"email", p.email_.empty() ? user->email : p.email_},
                              {"total_miles", p.total_miles_}};
    // Only the request is written, under a separate node; the record in user_records is not
    // touched here. A second request by the same user replaces the first.
    FIRDatabase::database().updateChildValues(
        nlohmann::json{{"/user_records_deleted/" + user->uid, request}}, [completion](std::shared_ptr<NSError> error) {
            if (error)
                FileLogger::instance().writeToTextFileWithText(
                    stringWithFormat("Delete request error %@", error->localizedDescription()));
            if (completion) completion(!error);
        });
}

// The answer is the database's own; delete_user_record sends the same request whichever it is.
bool ZVFIRUserProfileTable::removalIsImmediate() const { return FIRDatabase::database().removesAccountsOnRequest(); }
