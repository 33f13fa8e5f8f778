/*
 * Turns the user's profile into a JSON record and back, and holds the one shared copy of it. A
 * single table pairs each record key with a pointer to the member that holds its text, and both
 * directions loop over that table, so they can't disagree about keys. The shared profile is
 * created on first use and handed out as a shared pointer. Its values can also be written to the
 * log, with the private ones replaced by a fixed text.
 */
#include "account/profile/UserProfileData.h"

#include <utility>

#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"
#include <vector>

namespace {
using Field = std::string UserProfileData::*;

// The archived fields, in the order the record is written.
const std::vector<std::pair<const char*, Field>>& recordFields() {
    // A new archived field needs a line here and nothing else to be both written and read. Members
    // without a line, such as latitude_, address_, app_version_ and isNull, stay out of the
    // record, and reading a record leaves them as they were.
    static const std::vector<std::pair<const char*, Field>> fields = {
        {"uid", &UserProfileData::user_id_},
        {"email", &UserProfileData::email_},
        {"name", &UserProfileData::name_},
        {"created_date", &UserProfileData::created_date_},
        {"last_seen_date", &UserProfileData::last_seen_date_},
        {"email_subscription_date", &UserProfileData::email_subscription_date_},
        {"email_subscription", &UserProfileData::email_subscription_},
        {"current_year_miles", &UserProfileData::current_year_miles_},
        {"total_miles", &UserProfileData::total_miles_},
        {"device_type", &UserProfileData::device_type_},
        {"device_os_version", &UserProfileData::device_os_version_},
        {"current_year", &UserProfileData::current_year_},
        {"current_month", &UserProfileData::current_month_},
        {"current_month_miles", &UserProfileData::current_month_miles_},
        {"deduction_current_year", &UserProfileData::deduction_current_year_},
        {"deduction_current_month", &UserProfileData::deduction_current_month_},
        {"deduction_total", &UserProfileData::deduction_total_},
        {"version_string", &UserProfileData::version_string_},
        {"last_manual_backup_date", &UserProfileData::last_manual_backup_date_},
        {"last_auto_backup_date", &UserProfileData::last_auto_backup_date_},
        {"user_type_personal", &UserProfileData::user_type_personal_},
        {"user_type_business", &UserProfileData::user_type_business_},
        {"user_type_medical", &UserProfileData::user_type_medical_},
        {"user_type_charity", &UserProfileData::user_type_charity_},
    };
    return fields;
}

std::shared_ptr<UserProfileData>& slot() {
    static std::shared_ptr<UserProfileData> profile;
    return profile;
}
}  // namespace

std::shared_ptr<UserProfileData> UserProfileData::instance() {
    auto& p = slot();
    if (!p) p = std::make_shared<UserProfileData>();
    return p;
}

// Only the slot lets go: code still holding the old pointer keeps the old profile, while the next
// instance() makes a fresh one.
void UserProfileData::resetInstance() { slot().reset(); }

// ordered_json keeps keys in insertion order, so the record follows the table; plain json would
// sort them by name.
nlohmann::ordered_json UserProfileData::toRecord() const {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const auto& [key, field] : recordFields()) record[key] = this->*field;
    return record;
}

void UserProfileData::setFromRecord(const nlohmann::json& record) {
    for (const auto& [key, field] : recordFields()) {
        auto it = record.find(key);
        // Every archived field is overwritten, so nothing of an earlier record survives. A value
        // that isn't text counts as missing: a number 12 under "total_miles" gives "", not "12".
        this->*field = (it != record.end() && it->is_string()) ? it->get<std::string>() : std::string();
    }
}

// Assigns over the object in place instead of replacing the shared pointer, so everyone who holds
// the profile sees it emptied.
void UserProfileData::clear() { *this = UserProfileData(); }

void UserProfileData::show() const {
    auto log = [](const char* format, const std::string& value) {
        FileLogger::instance().writeToTextFileWithText(stringWithFormat(format, value));
    };
    // Stands in for the e-mail address and the place, so their lines still appear but their values
    // never reach the log. A new private field should be passed this way too.
    const std::string withheld = "(not logged)";
    log("App Version %@", app_version_);
    log("User ID %@", user_id_);
    log("User email %@", withheld);
    log("User name %@", name_);
    log("User created date %@", created_date_);
    log("User last seen date %@", last_seen_date_);
    log("User email subscription date %@", email_subscription_date_);
    log("User email subscription %@", email_subscription_);
    log("User current year miles %@", current_year_miles_);
    log("User total miles %@", total_miles_);
    log("User device type %@", device_type_);
    log("User latitude %@", withheld);
    log("User longitude %@", withheld);
    log("User Address %@", withheld);
    log("User device os version %@", device_os_version_);
    log("User version string %@", version_string_);
    log("last_manual_backup_date %@", last_manual_backup_date_);
    log("last_auto_backup_date %@", last_auto_backup_date_);
    log("user_type_personal %@", user_type_personal_);
    log("user_type_business %@", user_type_business_);
    log("user_type_medical %@", user_type_medical_);
    log("user_type_charity %@", user_type_charity_);
}
