/*
 * Gives a profile the starting values of a new cloud record. initializeNewProfileData sets the
 * identity, dates and subscription, then hands over to resetFigures for the figures and
 * placeholders, which ends with setDeviceAndVersions. The two static steps can also be called
 * alone on an existing profile. Nothing is written to the cloud here; the caller does that.
 */
#include "account/services/UserProfileManager.h"

#include "account/profile/UserAuthSettings.h"
#include "account/services/AppVersion.h"
#include "account/services/CloudTexts.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/StringFormat.h"
#include "store/DeviceModelInfo.h"
#include "store/ZVDateTimeUtils.h"

std::shared_ptr<UserProfileData> UserProfileManager::initializeNewProfileData(
    const std::shared_ptr<UserProfileData>& profile) {
    // The profile is changed in place and the same pointer comes back, so null stays null. Its
    // isNull flag is left as it was.
    if (!profile) return profile;
    auto user = FIRAuth::auth().currentUser();
    // One reading of the clock serves the created date, the last-seen date and the current year
    // and month, so they agree even at midnight on New Year's Eve.
    const NSDate now = NSDate::date();
    auto& p = *profile;
    p.created_date_ = CloudTexts::longDate(now);
    p.last_seen_date_ = p.created_date_;
    // With nobody signed in, the identity fields become empty texts and the rest is still filled.
    p.user_id_ = user ? user->uid : "";
    p.email_ = user ? user->email : "";
    p.name_ = user ? user->displayName : "";
    p.email_subscription_ = UserAuthSettings::instance().getEmailSubscription();
    p.email_subscription_date_ = p.email_subscription_ == "Yes" ? p.created_date_ : "None";
    resetFigures(p, now);
    return profile;
}

// Overwrites mileage, place, backup dates and trip counts, so a profile with real figures loses
// them. The year and month come from the date passed in, not from today.
void UserProfileManager::resetFigures(UserProfileData& p, NSDate created) {
    p.current_year_ = stringWithFormat("%ld", long(ZVDateTimeUtils::getYearNumFromDate(created)));
    p.current_month_ = CloudTexts::monthText(created);
    for (auto field : {&UserProfileData::current_year_miles_, &UserProfileData::current_month_miles_,
                       &UserProfileData::deduction_current_year_, &UserProfileData::deduction_current_month_,
                       &UserProfileData::deduction_total_})
        p.*field = "0.00";
    // The total carries its unit inside the text, unlike the plain "0.00" figures above.
    p.total_miles_ = "0.00 mi";
    for (auto field : {&UserProfileData::latitude_, &UserProfileData::longitude_, &UserProfileData::address_,
                       &UserProfileData::last_manual_backup_date_, &UserProfileData::last_auto_backup_date_})
        p.*field = "none";
    for (auto field : {&UserProfileData::user_type_charity_, &UserProfileData::user_type_medical_,
                       &UserProfileData::user_type_business_, &UserProfileData::user_type_personal_})
        p.*field = "0";
    setDeviceAndVersions(p);
}

void UserProfileManager::setDeviceAndVersions(UserProfileData& p) {
    DeviceModelInfo info;
    p.app_version_ = AppVersion::shortVersionString();
    p.device_type_ = info.getDeviceModel()->deviceModelStr_;
    p.device_os_version_ = info.getDeviceSystemName();
    p.version_string_ = "1.0";
}
