/*
 * Keeps the application's settings as single keys in the standard user defaults. String getters
 * with a default pass their own setter to stringWithDefault, so a first read can also write. Most
 * setters end in a flush, directly or through setString, setBool and setDate. The unit and the
 * currency take a longer path: the stored text is checked against the known values, and the result
 * is held in a thread-local keeper.
 */
#include "store/AppSettingManager.h"

#include <mutex>
#include <set>

#include "platform/foundation/SettingsChangeCount.h"
#include "store/ZVCurrencyList.h"
#include "store/logging/FileLogger.h"

namespace {
NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

// Asks the defaults to write pending changes out now. Every setter here except
// setCanShowReviewPrompt ends up calling it, so a change does not wait for the store's own
// schedule.
void flush() { defaults().synchronize(); }

// A missing key gets its default through the setting's own setter, then is read again.
std::string stringWithDefault(const char* key, const std::string& fallback,
                              void (*setter)(const std::string&)) {
    // Only a missing key triggers the setter. A string that is present but empty counts as stored
    // and is returned as it is.
    if (!defaults().stringForKey(key)) setter(fallback);
    // Reading again returns what the store really holds after the setter ran; the fallback covers
    // a read that still finds nothing.
    return defaults().stringForKey(key).value_or(fallback);
}

// A value the application never writes (a damaged or hand-edited settings
// file) reads as the default, so no screen shows an unknown unit or a blank
// currency symbol. The stored value is left as it is; each one is logged once.
std::string knownOrDefault(const char* key, const std::string& value, bool known, const std::string& fallback) {
    // Known values leave before the static set and its mutex are touched, so the usual read takes
    // no lock here.
    if (known) return value;
    static std::mutex mutex;
    // One set for the whole process, shared by all threads and therefore guarded by the mutex. It
    // gains one entry for each distinct pair of key and bad value.
    static std::set<std::string> logged;
    bool first = false;
    {
        std::lock_guard lock(mutex);
        // The zero character keeps key and value apart: without it, key "ab" with value "c" and
        // key "a" with value "bc" would both become "abc", and the second would not be logged.
        first = logged.insert(std::string(key) + '\0' + value).second;
    }
    // The lock has ended with the block above, so other threads do not wait for the file write.
    if (first)
        FileLogger::instance().writeToTextFileWithText("AppSettingManager: \"" + value + "\" under \"" + key +
                                                       "\" is not a known value; read as \"" + fallback + "\"");
    return fallback;
}

// The comparison is case-sensitive. A stored "km" is not "Km", so it is logged once and read as
// "mi", while "km" stays in the settings. A missing key first stores "mi" and then passes the
// check.
std::string readUnit() {
    const auto unit = stringWithDefault("kAppUnitString", "mi", AppSettingManager::setAppUnitString);
    return knownOrDefault("kAppUnitString", unit, unit == "mi" || unit == "Km", "mi");
}

// Same path as readUnit, but a code is known when the currency list returns a record for it, so
// the accepted codes follow that list.
std::string readCurrency() {
    const auto code = stringWithDefault("kCurrency", "USD", AppSettingManager::setCurrency);
    return knownOrDefault("kCurrency", code, ZVCurrencyList::sharedManager().getCurrencyRecForCode(code) != nullptr,
                          "USD");
}

void setString(const char* key, const std::string& value) {
    defaults().setString(key, value);
    flush();
}

void setBool(const char* key, bool value) {
    defaults().setBool(key, value);
    flush();
}

void setDate(const char* key, OptDate date) {
    // Storing nothing leaves the key missing, as a nil value does.
    if (date) defaults().setDate(key, *date);
    else defaults().removeObjectForKey(key);
    // Runs after both branches, so a removed date is written out as promptly as a new one.
    flush();
}
}  // namespace

std::string AppSettingManager::appUnitStringIs() {
    // Read at every live step and for every row shown.
    thread_local KeptWhileSettingsStay<std::string> unit;
    // Each thread has its own keeper, so no lock is needed around it. readUnit is handed over as
    // the function that produces the value.
    return unit.get(readUnit);
}
void AppSettingManager::setAppUnitString(const std::string& unit) { setString("kAppUnitString", unit); }

std::string AppSettingManager::getCurrecy() {
    thread_local KeptWhileSettingsStay<std::string> currency;
    return currency.get(readCurrency);
}
void AppSettingManager::setCurrency(const std::string& code) { setString("kCurrency", code); }

// The answer is text, not a bool. The first read stores "Yes", which then stays until the setter
// replaces it.
std::string AppSettingManager::firstTimeAuthSettings() {
    return stringWithDefault("kFirstTimeAppInstall", "Yes", setFirstTimeAuthSettings);
}
void AppSettingManager::setFirstTimeAuthSettings(const std::string& value) { setString("kFirstTimeAppInstall", value); }

// No default is stored here, so a caller can tell a version that was never set from one that was.
std::optional<std::string> AppSettingManager::getCurrentAppVersion() { return defaults().stringForKey("kCurrAppVersion"); }
void AppSettingManager::setCurrentAppVersion(const std::string& version) { setString("kCurrAppVersion", version); }

std::optional<std::string> AppSettingManager::getPreviousAppVersion() { return defaults().stringForKey("kPreAppVersion"); }
void AppSettingManager::setPreviousAppVersion(const std::string& version) { setString("kPreAppVersion", version); }

OptDate AppSettingManager::appInstallDate() { return defaults().dateForKey("kAppInstallDate"); }
// An empty date removes the key, after which appInstallDate returns nothing again.
void AppSettingManager::setAppInstallDate(OptDate date) { setDate("kAppInstallDate", date); }

bool AppSettingManager::isNewMileageRatings() { return defaults().boolForKey("kNewMileageRatings"); }
void AppSettingManager::setNewMileageRatings(bool value) { setBool("kNewMileageRatings", value); }

std::optional<Bytes> AppSettingManager::appReviewReminderArray() { return defaults().dataForKey("kAppReviewReminderArray"); }
void AppSettingManager::setAppReviewReminderArray(const Bytes& archive) {
    // The archive is stored as raw bytes; its content is neither decoded nor checked here.
    defaults().setData("kAppReviewReminderArray", archive);
    flush();
}

bool AppSettingManager::appReviewAlertShowAgain() { return defaults().boolForKey("kAppReviewAlertShowAgain"); }
void AppSettingManager::setAppReviewAlertShowAgain(bool value) { setBool("kAppReviewAlertShowAgain", value); }

bool AppSettingManager::isAutoDetect() { return defaults().boolForKey("kAutoDetect"); }
void AppSettingManager::setIsAutoDetect(bool value) { setBool("kAutoDetect", value); }

bool AppSettingManager::isDailyReminderAlert() { return defaults().boolForKey("kDailyReminderAlertSwitch"); }
void AppSettingManager::setIsDailyReminderAlert(bool value) { setBool("kDailyReminderAlertSwitch", value); }

bool AppSettingManager::isEmailSubscription() { return defaults().boolForKey("kisEmailSubscription"); }
void AppSettingManager::setIsEmailSubscription(bool value) { setBool("kisEmailSubscription", value); }

double AppSettingManager::getMiles() {
    // The numeric counterpart of stringWithDefault: a missing key gets 0.0 through setMiles, and a
    // stored 0.0 counts as present.
    if (!defaults().numberForKey("kMiles")) setMiles(0.0);
    return defaults().numberForKey("kMiles").value_or(0.0);
}
void AppSettingManager::setMiles(double miles) {
    defaults().setNumber("kMiles", miles);
    flush();
}

// Unlike the unit, the stored type is returned without a check against known values.
std::string AppSettingManager::getDefaultMileageaType() {
    return stringWithDefault("kMileageTypeKey", "Business", setDefaultMileageType);
}
void AppSettingManager::setDefaultMileageType(const std::string& type) { setString("kMileageTypeKey", type); }

std::string AppSettingManager::getDefaultVehicle() {
    return stringWithDefault("kVehicleDataKey", "My Vehicle", setDefaultVehicle);
}
void AppSettingManager::setDefaultVehicle(const std::string& vehicleId) { setString("kVehicleDataKey", vehicleId); }

bool AppSettingManager::isCaptureShortTrips() { return defaults().boolForKey("kIsCaptureShortTrips"); }
void AppSettingManager::setIsCaptureShortTrips(bool value) { setBool("kIsCaptureShortTrips", value); }

OptDate AppSettingManager::dailyAlertExpiryDate() { return defaults().dateForKey("kDailyAlertExpiryDate"); }
void AppSettingManager::setDailyAlertExpiryDate(OptDate date) { setDate("kDailyAlertExpiryDate", date); }

OptDate AppSettingManager::weeklyAlertExpiryDate() { return defaults().dateForKey("kWeeklyAlertExpiryDate"); }
void AppSettingManager::setWeeklyAlertExpiryDate(OptDate date) { setDate("kWeeklyAlertExpiryDate", date); }

std::string AppSettingManager::userType() { return stringWithDefault("kUserType", "userType_none", setUserType); }
void AppSettingManager::setUserType(const std::string& type) { setString("kUserType", type); }

// On a missing key the default "true" is set through the setter below, so this first write is not
// flushed at once either.
std::string AppSettingManager::canShowReviewPrompt() {
    return stringWithDefault("kCanShowReviewPrompt", "true", setCanShowReviewPrompt);
}
// Left to the store's own schedule: written at the next flush or at exit.
void AppSettingManager::setCanShowReviewPrompt(const std::string& value) {
    defaults().setString("kCanShowReviewPrompt", value);
}

// Neither method counts by itself; a caller that adds a launch has to read, add and store.
std::int64_t AppSettingManager::appLaunchCount() { return defaults().integerForKey("kAppLaunchCount"); }
void AppSettingManager::setAppLaunchCount(std::int64_t count) {
    defaults().setInteger("kAppLaunchCount", count);
    flush();
}
