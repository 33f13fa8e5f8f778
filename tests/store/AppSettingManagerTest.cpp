/*
 * Checks how AppSettingManager reads and writes the settings kept in NSUserDefaults. Its static
 * getters and setters work on the shared defaults in memory, while relaunched() opens a separate
 * reader on the settings file, so a test can tell a value that is merely set from one that has
 * been flushed. Further tests cover which getters store their fallback, how unknown units and
 * currencies are read and logged, and that values kept between reads do not go stale.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "store/AppSettingManager.h"
#include "store/ZVCurrencyList.h"
#include "tests/support/TestEnvironment.h"

namespace {
class AppSettingManagerTest : public DrivloTest {
protected:
    // A second reader of the same file, as the next launch would be.
    NSUserDefaults relaunched() const {
        // Returned by value and built anew on each call, so it is independent of the shared
        // defaults. It can show a change only after that change has been written to the file.
        return NSUserDefaults(home() / "Library/Preferences/drivlo.settings.json");
    }
};

TEST_F(AppSettingManagerTest, StringGettersWriteTheirDefaultBack) {
    struct Case { const char* key; std::string (*getter)(); const char* fallback; };
    const Case cases[] = {
        {"kAppUnitString", AppSettingManager::appUnitStringIs, "mi"},
        {"kCurrency", AppSettingManager::getCurrecy, "USD"},
        {"kFirstTimeAppInstall", AppSettingManager::firstTimeAuthSettings, "Yes"},
        {"kMileageTypeKey", AppSettingManager::getDefaultMileageaType, "Business"},
        {"kVehicleDataKey", AppSettingManager::getDefaultVehicle, "My Vehicle"},
        {"kUserType", AppSettingManager::userType, "userType_none"},
        {"kCanShowReviewPrompt", AppSettingManager::canShowReviewPrompt, "true"},
    };
    for (const auto& c : cases) {
        // The key must be absent first; otherwise the next check could pass on a stored value
        // instead of the fallback.
        EXPECT_FALSE(NSUserDefaults::standardUserDefaults().stringForKey(c.key)) << c.key;
        EXPECT_EQ(c.getter(), c.fallback) << c.key;
    }
    // The fallbacks were written to the shared defaults by the getters; this puts them in the file
    // before the second reader is opened.
    NSUserDefaults::standardUserDefaults().synchronize();
    auto file = relaunched();
    for (const auto& c : cases) EXPECT_EQ(file.stringForKey(c.key), std::optional<std::string>(c.fallback)) << c.key;
    EXPECT_EQ(AppSettingManager::getMiles(), 0.0);
    // This reader was opened before getMiles() was first called, so the absent key shows that the
    // string getters did not write it on the side.
    EXPECT_EQ(file.numberForKey("kMiles"), std::nullopt) << "written only once read";
}

TEST_F(AppSettingManagerTest, MissingBoolsDatesAndVersionsReadEmptyAndStoreNothing) {
    // A missing bool reads as false, the same as a stored false, so the loop over hasKey() below
    // is what proves that reading stored nothing.
    EXPECT_FALSE(AppSettingManager::isAutoDetect());
    EXPECT_FALSE(AppSettingManager::isDailyReminderAlert());
    EXPECT_FALSE(AppSettingManager::isCaptureShortTrips());
    EXPECT_FALSE(AppSettingManager::isNewMileageRatings());
    EXPECT_FALSE(AppSettingManager::getCurrentAppVersion());
    EXPECT_FALSE(AppSettingManager::appInstallDate());
    EXPECT_FALSE(AppSettingManager::dailyAlertExpiryDate());
    EXPECT_EQ(AppSettingManager::appLaunchCount(), 0);
    auto& d = NSUserDefaults::standardUserDefaults();
    for (auto key : {"kAutoDetect", "kCurrAppVersion", "kAppInstallDate", "kDailyAlertExpiryDate"})
        EXPECT_FALSE(d.hasKey(key)) << key;
}

TEST_F(AppSettingManagerTest, SettersFlushSoTheNextLaunchSeesThem) {
    AppSettingManager::setAppUnitString("Km");
    AppSettingManager::setIsAutoDetect(false);
    AppSettingManager::setIsDailyReminderAlert(true);
    AppSettingManager::setAppInstallDate(NSDate::dateWithTimeIntervalSince1970(1700000000));
    AppSettingManager::setAppLaunchCount(3);
    // There is no synchronize() call before this line on purpose: the setters have to flush by
    // themselves for the reader to find the values.
    auto file = relaunched();
    EXPECT_EQ(file.stringForKey("kAppUnitString"), std::optional<std::string>("Km"));
    // boolForKey() alone could not tell a stored false from a missing key, so the key's presence
    // is checked first.
    EXPECT_TRUE(file.hasKey("kAutoDetect"));
    EXPECT_FALSE(file.boolForKey("kAutoDetect"));
    EXPECT_TRUE(file.boolForKey("kDailyReminderAlertSwitch"));
    EXPECT_EQ(file.dateForKey("kAppInstallDate"), NSDate::dateWithTimeIntervalSince1970(1700000000));
    EXPECT_EQ(file.integerForKey("kAppLaunchCount"), 3);
}

TEST_F(AppSettingManagerTest, UnknownUnitsAndCurrenciesReadAsTheDefaultsAndAreLoggedOnce) {
    struct Case {
        const char* key;
        std::string stored;
        std::string (*getter)();
        const char* read;
    };
    // Matching is exact, case included: "km" and "eur" are unknown and read as "mi" and "USD",
    // while "Km" and "EUR" are read as stored.
    const Case cases[] = {
        {"kAppUnitString", "lightyears", AppSettingManager::appUnitStringIs, "mi"},
        {"kAppUnitString", "", AppSettingManager::appUnitStringIs, "mi"},
        {"kAppUnitString", "km", AppSettingManager::appUnitStringIs, "mi"},
        {"kAppUnitString", "Km", AppSettingManager::appUnitStringIs, "Km"},
        {"kCurrency", "XXX", AppSettingManager::getCurrecy, "USD"},
        {"kCurrency", "eur", AppSettingManager::getCurrecy, "USD"},
        {"kCurrency", "EUR", AppSettingManager::getCurrecy, "EUR"},
        {"kCurrency", "CAD", AppSettingManager::getCurrecy, "CAD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " \"" + c.stored + "\"");
        // Each case stores its text before the capture starts, so the captured lines come from the
        // two reads alone. Every new unknown text is expected to be logged again, even under a key
        // that has already logged one.
        NSUserDefaults::standardUserDefaults().setString(c.key, c.stored);
        SystemLog::startCapture();
        EXPECT_EQ(c.getter(), c.read);
        // The second read must give the same answer without adding a line; that is what the size
        // of 1 below relies on.
        EXPECT_EQ(c.getter(), c.read);
        SystemLog::stopCapture();
        const auto lines = SystemLog::captured();
        // Stored and read texts are equal just for the known values, so this picks the cases that
        // must stay silent.
        if (c.stored == c.read) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u) << "logged once";
            EXPECT_NE(lines[0].find("\"" + c.stored + "\" under \"" + c.key + "\" is not a known value; read as \"" +
                                    c.read + "\""),
                      std::string::npos)
                << lines[0];
        }
        EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(c.key), c.stored) << "the stored value stays";
    }
    // The symbol follows the corrected currency, not the stored text: "XXX" reads as "USD", which
    // gives "$".
    NSUserDefaults::standardUserDefaults().setString("kCurrency", "XXX");
    EXPECT_EQ(ZVCurrencyList::currentCurrencySymbol(), "$");
}

// The unit, the currency and its symbol are kept between reads; every way the
// settings can change shows at the very next read.
TEST_F(AppSettingManagerTest, KeptUnitAndCurrencyFollowEveryChange) {
    auto defaults = []() -> NSUserDefaults& { return NSUserDefaults::standardUserDefaults(); };
    // Reads all three together, since a stale symbol could hide behind a fresh code. The reverse
    // also holds: USD and CAD share "$", so the symbol alone would not show a change between them.
    auto expectRead = [](const char* unit, const char* currency, const char* symbol) {
        EXPECT_EQ(AppSettingManager::appUnitStringIs(), unit);
        EXPECT_EQ(AppSettingManager::getCurrecy(), currency);
        EXPECT_EQ(ZVCurrencyList::currentCurrencySymbol(), symbol);
    };
    // This first read also fills the kept values, so each later change has something stale to
    // replace.
    expectRead("mi", "USD", "$");
    AppSettingManager::setAppUnitString("Km");
    AppSettingManager::setCurrency("EUR");
    expectRead("Km", "EUR", "\u20AC");
    // Written straight to the defaults, past AppSettingManager's setters, so a refresh done only
    // in those setters would fail here.
    defaults().setString("kAppUnitString", "mi");
    defaults().setString("kCurrency", "CAD");
    expectRead("mi", "CAD", "$");
    defaults().setString("kAppUnitString", "Km");
    defaults().setString("kCurrency", "EUR");
    expectRead("Km", "EUR", "\u20AC");
    // Removal has to be noticed as well: the next read must return to the fallbacks, not to the
    // last "Km" and "EUR".
    defaults().removeObjectForKey("kAppUnitString");
    defaults().removeObjectForKey("kCurrency");
    expectRead("mi", "USD", "$");

    // The shared store read again from its file, as after a restore.
    AppSettingManager::setAppUnitString("Km");
    AppSettingManager::setCurrency("EUR");
    expectRead("Km", "EUR", "\u20AC");
    {
        // Changes the file behind the shared defaults, which still hold "Km" and "EUR" in memory.
        // The synchronize() call must come before the reset below, or the reset would read the old
        // file again.
        auto file = relaunched();
        file.setString("kAppUnitString", "mi");
        file.setString("kCurrency", "CAD");
        file.synchronize();
    }
    NSUserDefaults::resetStandardUserDefaults();
    expectRead("mi", "CAD", "$");
}

TEST_F(AppSettingManagerTest, ReviewPromptFlagWaitsForTheNextFlush) {
    AppSettingManager::setCanShowReviewPrompt("false");
    EXPECT_EQ(AppSettingManager::canShowReviewPrompt(), "false");
    // The setter changes memory at once, as the line above shows, but a reader of the file finds
    // no key until synchronize() runs.
    EXPECT_FALSE(relaunched().stringForKey("kCanShowReviewPrompt"));
    NSUserDefaults::standardUserDefaults().synchronize();
    EXPECT_EQ(relaunched().stringForKey("kCanShowReviewPrompt"), std::optional<std::string>("false"));
}
}  // namespace
