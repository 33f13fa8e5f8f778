#include "account/services/ZVFIRUserProfileCallbacks.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
std::int64_t countOf(const std::string& text) {
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// A read of the same account never lowers a trip count kept here: a count
// raised since the read was sent is newer than what the read found.
void keepHigherCounts(UserProfileData& profile, const UserProfileData& before) {
    for (auto field : {&UserProfileData::user_type_business_, &UserProfileData::user_type_personal_,
                       &UserProfileData::user_type_medical_, &UserProfileData::user_type_charity_})
        if (countOf(before.*field) > countOf(profile.*field)) profile.*field = before.*field;
}
// The record's fields that the archived copy leaves out: a later write of the
// profile must carry them on, not blank them.
void setRecordOnlyFields(UserProfileData& profile, const nlohmann::json& record) {
    for (auto [key, field] : {std::pair{"latitude", &UserProfileData::latitude_},
                              std::pair{"longitude", &UserProfileData::longitude_},
                              std::pair{"address", &UserProfileData::address_},
                              std::pair{"app_version", &UserProfileData::app_version_}}) {
        auto it = record.find(key);
        profile.*field = (it != record.end() && it->is_string()) ? it->get<std::string>() : std::string();
    }
}
}  // namespace

ZVFIRUserProfileCallbacks& ZVFIRUserProfileCallbacks::instance() {
    static ZVFIRUserProfileCallbacks reader;
    return reader;
}

namespace {
// Why a reply read for the record of `uid` is no such record (not an object,
// none of the record's keys, a key that is no text, another user's uid).
std::optional<std::string> recordShapeProblem(const nlohmann::json& reply, const std::string& uid) {
    if (!reply.is_object()) return std::string("the reply is a ") + reply.type_name() + ", not a record";
    bool any = false;
    const auto fields = UserProfileData().toRecord();
    for (const auto& [key, unused] : fields.items()) {
        auto it = reply.find(key);
        if (it == reply.end()) continue;
        if (!it->is_string()) return "the record's \"" + key + "\" is a " + it->type_name() + ", not a text";
        any = true;
    }
    if (!any) return std::string("the reply holds none of the record's fields");
    auto owner = reply.find("uid");
    if (owner != reply.end() && owner->get_ref<const std::string&>() != uid)
        return std::string("the reply is the record of another user");
    return std::nullopt;
}
}  // namespace

void ZVFIRUserProfileCallbacks::getUserRecordWithCompletion(Completion completion, Failure failed) {
    auto user = FIRAuth::auth().currentUser();
    if (!user) return;
    const std::string uid = user->uid;
    const double start = Clock::current().now();
    FileLogger::instance().writeToTextFileWithText("PERF_MILE_TEST -> USER_RECORD START");
    FIRDatabase::database().observeSingleEvent(
        "user_records/" + uid,
        [completion, failed, uid, start](const FIRDatabase::Snapshot& snapshot) {
            FileLogger::instance().writeToTextFileWithText(stringWithFormat(
                "PERF_MILE_TEST -> READ_USERRECORD Time elapsed: %f ms", (Clock::current().now() - start) * 1000));
            auto current = FIRAuth::auth().currentUser();
            if (!current || current->uid != uid) {
                if (failed) failed("the account changed while its record was read");
                return;
            }
            // A reply that is no record of this user is an error: taken as the
            // record, its blanks would be written back over the stored fields.
            if (snapshot) {
                if (auto problem = recordShapeProblem(*snapshot, uid)) {
                    FileLogger::instance().writeToTextFileWithText("The user's record was not read: " + *problem);
                    if (failed) failed("the user's record was not read: " + *problem);
                    return;
                }
            }
            auto profile = UserProfileData::instance();
            if (snapshot) {
                const UserProfileData before = *profile;
                profile->setFromRecord(*snapshot);
                setRecordOnlyFields(*profile, *snapshot);
                if (before.loadedForUid_ == uid) keepHigherCounts(*profile, before);
                profile->isNull = false;
            } else {
                // Another account's values must not stay behind in a profile that will be written.
                if (profile->loadedForUid_ != uid) profile->clear();
                profile->isNull = true;
            }
            profile->loadedForUid_ = uid;
            if (completion) completion(true, profile);
        },
        [failed](const std::string& error) {
            FileLogger::instance().writeToTextFileWithText(stringWithFormat("Error %@", error));
            if (failed) failed(error);
        });
}

FIRDatabaseHandle ZVFIRUserProfileCallbacks::observeChildAdded(const std::string& path) {
    return FIRDatabase::database().observeEventType(path, FIRDataEventType::ChildAdded, [](const FIRDataSnapshot&) {});
}

FIRDatabaseHandle ZVFIRUserProfileCallbacks::observeChildRemoved(const std::string& path) {
    return FIRDatabase::database().observeEventType(path, FIRDataEventType::ChildRemoved,
                                                    [this](const FIRDataSnapshot& child) { fireDict_.erase(child.key); });
}
