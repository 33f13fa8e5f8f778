#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The signed-in user's profile: one shared instance that mirrors the cloud
// record "user_records/<uid>" field by field. Every field is text.
struct UserProfileData {
    static std::shared_ptr<UserProfileData> instance();
    // Forgets the shared profile (tests).
    static void resetInstance();

    bool isNull = false;  // the last cloud read found no record
    // Whose record the fields hold: the uid of the last read that answered, ""
    // before any and after a sign-out. Not archived. A count or a write for
    // another account must not take these values.
    std::string loadedForUid_;
    std::string user_id_;
    std::string email_;
    std::string name_;
    std::string created_date_;
    std::string last_seen_date_;
    std::string email_subscription_date_;
    std::string email_subscription_;
    std::string current_year_miles_;
    std::string total_miles_;
    std::string device_type_;
    std::string device_os_version_;
    std::string current_year_;
    std::string current_month_;
    std::string current_month_miles_;
    std::string deduction_current_month_;
    std::string deduction_current_year_;
    std::string deduction_total_;
    std::string latitude_;
    std::string longitude_;
    std::string address_;
    std::string version_string_;
    std::string last_manual_backup_date_;
    std::string last_auto_backup_date_;
    std::string user_type_charity_;
    std::string user_type_medical_;
    std::string user_type_business_;
    std::string user_type_personal_;
    std::string app_version_;

    // The record's keys in their archive order, with empty fields as "".
    nlohmann::ordered_json toRecord() const;
    // Sets every archived field from its key; a missing key leaves the field empty.
    void setFromRecord(const nlohmann::json& record);
    // Every field empty and isNull NO, as at start-up (a sign-out).
    void clear();
    // One log line per field; the e-mail address and the place are left out,
    // since the log can be mailed.
    void show() const;
};
