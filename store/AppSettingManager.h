#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUserDefaults.h"

// The application's settings, one key each in the user defaults. String getters
// with a default store it on a missing key, so the default is kept from the
// first read on; bool getters read false and date getters nothing when missing.
// A unit other than "mi" or "Km", or a currency code the currency list does not
// know, reads as the default (logged once) and stays stored as it is.
class AppSettingManager {
public:
    static std::string appUnitStringIs();               // "kAppUnitString", "mi"
    static void setAppUnitString(const std::string& unit);
    static std::string getCurrecy();                    // "kCurrency", "USD"
    static void setCurrency(const std::string& code);
    static std::string firstTimeAuthSettings();         // "kFirstTimeAppInstall", "Yes"
    static void setFirstTimeAuthSettings(const std::string& value);
    static std::optional<std::string> getCurrentAppVersion();  // "kCurrAppVersion"
    static void setCurrentAppVersion(const std::string& version);
    static std::optional<std::string> getPreviousAppVersion(); // "kPreAppVersion"
    static void setPreviousAppVersion(const std::string& version);
    static OptDate appInstallDate();                    // "kAppInstallDate"
    static void setAppInstallDate(OptDate date);
    static bool isNewMileageRatings();                  // "kNewMileageRatings"
    static void setNewMileageRatings(bool value);
    // "kAppReviewReminderArray": the keyed archive of the rating records.
    static std::optional<Bytes> appReviewReminderArray();
    static void setAppReviewReminderArray(const Bytes& archive);
    static bool appReviewAlertShowAgain();              // "kAppReviewAlertShowAgain"
    static void setAppReviewAlertShowAgain(bool value);
    static bool isAutoDetect();                         // "kAutoDetect"
    static void setIsAutoDetect(bool value);
    static bool isDailyReminderAlert();                 // "kDailyReminderAlertSwitch"
    static void setIsDailyReminderAlert(bool value);
    static bool isEmailSubscription();                  // "kisEmailSubscription"
    static void setIsEmailSubscription(bool value);
    static double getMiles();                           // "kMiles", 0.0
    static void setMiles(double miles);
    static std::string getDefaultMileageaType();        // "kMileageTypeKey", "Business"
    static void setDefaultMileageType(const std::string& type);
    static std::string getDefaultVehicle();             // "kVehicleDataKey", "My Vehicle"
    static void setDefaultVehicle(const std::string& vehicleId);
    static bool isCaptureShortTrips();                  // "kIsCaptureShortTrips"
    static void setIsCaptureShortTrips(bool value);
    static OptDate dailyAlertExpiryDate();              // "kDailyAlertExpiryDate"
    static void setDailyAlertExpiryDate(OptDate date);
    static OptDate weeklyAlertExpiryDate();             // "kWeeklyAlertExpiryDate"
    static void setWeeklyAlertExpiryDate(OptDate date);
    static std::string userType();                      // "kUserType", "userType_none"
    static void setUserType(const std::string& type);
    static std::string canShowReviewPrompt();           // "kCanShowReviewPrompt", "true"
    static void setCanShowReviewPrompt(const std::string& value);  // not flushed at once
    static std::int64_t appLaunchCount();               // "kAppLaunchCount", 0
    static void setAppLaunchCount(std::int64_t count);
};
