/*
 * Checks how stored trips become mileage totals, yearly and monthly tables, and finally a push to
 * the database and the mailing list. The base fixture signs a user in and stores five trips around
 * the turn of the year, so the expected figures are sums of those trips. The derived fixture adds
 * a database record and a loopback mailing-list server, and its push() runs the whole chain until
 * the reply has been handled. The controller's totals count automatic trips only, while the tables
 * carry automatic, manual and combined miles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "account/services/MileageController.h"
#include "account/services/MileageUsageData.h"
#include "account/services/ZVFIRUserMileageTable.h"
#include "platform/foundation/NSLocale.h"
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "store/logging/FileLogger.h"
#include "store/tables/TripDataTable.h"
#include "tests/account/AccountFixture.h"
#include "platform/net/MailingListKit.h"
#include "tests/support/LoopbackServer.h"

namespace {
constexpr double kMile = 1609.344;

class MileageStatisticsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "Pat", true}));
        // The store of a user who drove across the turn of the year; "now" is 15 March 2024.
        trip(2022, 6, 10, 9, 1, "Business");
        trip(2023, 12, 31, 23, 10, "Business");
        trip(2024, 1, 1, 0, 5, "Business");  // exactly at midnight: this year only
        trip(2024, 3, 2, 8, 2, "Medical");
        trip(2024, 3, 3, 8, 7, "Business", "ManualTrip");
    }
    // Stores one completed trip that starts on the hour and lasts 1200 seconds. The one at 23:00
    // on 31 December therefore ends at 23:20, still in the old year, so no trip here spans two
    // years.
    static void trip(int year, int month, int day, int hour, double miles, const std::string& type,
                     const std::string& kind = "AutomaticTrip") {
        auto t = std::make_shared<TripData>();
        t->trip_type_ = kind;
        t->mileageRate_ = type;
        t->statusType_ = "Completed";
        t->startDate_ = ZVDateTimeUtils::dateWithYear(year, month, day, hour, 0, 0);
        t->endDate_ = t->startDate_->dateByAddingTimeInterval(1200);
        t->meters_ = Decimal::fromDouble(miles * kMile);
        TripDataTable().insert(t);
    }
    static double miles(double meters) { return meters / kMile; }
    // The period key is in year_ for both tables: "2024" in the yearly one, "2024-Mar" in the
    // monthly one.
    static std::vector<std::string> keys(const std::vector<UserMileageData>& lines) {
        std::vector<std::string> k;
        for (const auto& l : lines) k.push_back(l.year_);
        return k;
    }
};

TEST_F(MileageStatisticsTest, TotalsCountAutomaticTripsInHalfOpenRanges) {
    auto& c = MileageController::instance();
    EXPECT_NEAR(miles(c.getCurrentYearMileage()), 7, 1e-9) << "5 at midnight on 1 January + 2 in March; manual left out";
    // 1 mile from 2022 plus 10 from 31 December. Were the end of the range included, the 5 miles
    // at midnight would count in both years and this would read 16.
    EXPECT_NEAR(miles(c.getUptoLastYearMileage()), 11, 1e-9) << "the midnight trip is not also last year's";
    EXPECT_NEAR(miles(c.getCurrentMonthMileage()), 2, 1e-9);
    // No rate card stored: the built-in rates (Business 0.56, Medical 0.16).
    EXPECT_NEAR(c.getUptoLastYearDeduction(), 11 * 0.56, 1e-6);
    // 2.80 for the Business trip plus 0.32 for the Medical one, 3.12 in all; a single rate for the
    // whole year would not give it.
    EXPECT_NEAR(c.getCurrentYearDeduction(), 5 * 0.56 + 2 * 0.16, 1e-6);

    auto profile = std::make_shared<UserProfileData>();
    c.updateMileageUsageData(profile);
    EXPECT_EQ(profile->current_year_miles_, "7.00");
    EXPECT_EQ(profile->total_miles_, "18.00") << "this year's miles and the earlier years'";
    EXPECT_EQ(profile->deduction_total_, "6.16") << "the earlier years' deduction only";
    EXPECT_EQ(profile->current_month_miles_, "2.00");
    EXPECT_EQ(profile->current_year_, "2024");
    EXPECT_EQ(profile->current_month_, "Mar 2024");
}

TEST_F(MileageStatisticsTest, TablesHaveALinePerPeriodWithTrips) {
    std::vector<UserMileageData> years, months;
    bool found = false;
    // The results are read right after the call with no run-loop turn, so updateUserMileage must
    // answer before it returns. The rows are copied out because the callback's arguments end with
    // it.
    MileageController::instance().updateUserMileage([&](bool f, auto y, auto m) {
        found = f;
        years = y;
        months = m;
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(keys(years), (std::vector<std::string>{"2022", "2023", "2024"}));
    EXPECT_EQ(keys(months), (std::vector<std::string>{"2022-Jun", "2023-Dec", "2024-Jan", "2024-Mar"}));
    const auto& y2024 = years.back();
    EXPECT_EQ(y2024.automaticMiles_, "7.00");
    // Manual miles count here, unlike in the totals: 5 + 2 automatic, 7 manual, 14 together.
    EXPECT_EQ(y2024.manualMiles_, "7.00");
    EXPECT_EQ(y2024.totalMiles_, "14.00");
}

TEST_F(MileageStatisticsTest, MonthKeysStayTheSameInEveryLanguage) {
    for (auto locale : {"fr_FR", "de_DE", "ar_EG", "ja_JP"}) {
        // The keys name database nodes, so a translated month would file the same month under a
        // second name or, as below, under a refused one.
        NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(locale));
        std::vector<UserMileageData> months;
        MileageController::instance().updateUserMileage([&](bool, auto, auto m) { months = m; });
        EXPECT_EQ(keys(months), (std::vector<std::string>{"2022-Jun", "2023-Dec", "2024-Jan", "2024-Mar"})) << locale;
    }
    // A key the database would refuse is left out; the rest of the table goes.
    SystemLog::startCapture();
    UserMileageData bad, good;
    // The full stop is what makes this key invalid: the Realtime Database does not accept one in a
    // key.
    bad.year_ = "2024-mars.";
    good.year_ = "2024-Mar";
    ZVFIRUserMileageTable::instance().updateMonthlyMileage({bad, good});
    settle();
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_TRUE(FIRDatabase::database().valueAtPath("user_monthly_mileage/uid-7/2024-Mar"));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ZVFIRUserMileageTable -> updateMonthlyMileage Exception invalid key 2024-mars."),
              lines.end());
}

TEST_F(MileageStatisticsTest, WithoutTripsTheTablesAreNotWritten) {
    TripDataTable table;
    for (const auto& t : table.getAll()) table.remove(t->t_id_);
    // Starts as true, so the false can only come from the callback.
    bool found = true;
    MileageController::instance().updateUserMileage([&](bool f, auto, auto) { found = f; });
    EXPECT_FALSE(found);
}

class UsagePushTest : public MileageStatisticsTest {
protected:
    void SetUp() override {
        MileageStatisticsTest::SetUp();
        // No {dc} in this address, so it is complete as it stands and the path is
        // /lists/subscribe, whatever the key's suffix.
        setenv("DRIVLO_MAILING_LIST_URL", list_.baseURL().c_str(), 1);
        setenv("DRIVLO_MAILING_LIST_KEY", "0123456789abcdef0123456789abcdef-us9", 1);
        list_.reply("/lists/subscribe", 200, R"({"email":"pat@example.com","euid":"e1"})");
        // No mileage and no last-seen date are stored, so a push has to supply them, while the
        // name and the charity count show whether it spares the values it does not compute.
        FIRDatabase::database().updateChildValues(
            {{"/user_records/uid-7", {{"name", "Pat"}, {"email", "pat@example.com"}, {"user_type_charity", "2"}}}});
    }
    // The temporary is gone after the first statement, so the work it started must not depend on
    // it. The first settle runs the database side, which may start a mailing-list request; the kit
    // is then drained, and the second settle runs what the reply queued.
    void push() {
        MileageUsageData().lastSeenUsageData();
        settle();
        MailingListKit::sharedKit().waitUntilIdle();
        settle();
    }
    LoopbackServer list_;
};

TEST_F(UsagePushTest, APushRefreshesTheRecordAndWritesBothTables) {
    push();
    EXPECT_EQ(record("last_seen_date"), "2024-03-15 08:00:00.000");
    EXPECT_EQ(record("total_miles"), "18.00");
    EXPECT_EQ(record("name"), "Pat");
    EXPECT_EQ(record("user_type_charity"), "2");
    EXPECT_EQ(record("version_string"), "1.0");
    auto annual = FIRDatabase::database().valueAtPath("user_annual_mileage/uid-7");
    ASSERT_TRUE(annual);
    EXPECT_EQ((*annual)["2023"]["automatic_miles"], "10.00");
    EXPECT_EQ((*annual)["2024"]["manual_miles"], "7.00");
    EXPECT_TRUE(FIRDatabase::database().valueAtPath("user_monthly_mileage/uid-7/2024-Jan"));
    EXPECT_TRUE(list_.requests().empty()) << "the user never chose the mailing list";
}

TEST_F(UsagePushTest, OnlyASubscribedUserIsSentToTheMailingList) {
    AppSettingManager::setIsEmailSubscription(true);
    push();
    auto requests = list_.requests();
    ASSERT_EQ(requests.size(), 1u);
    auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body["apikey"], "0123456789abcdef0123456789abcdef-us9");
    EXPECT_EQ(body["email"]["email"], "pat@example.com");
    EXPECT_EQ(body["merge_vars"]["FNAME"], "Pat");
    EXPECT_EQ(body["merge_vars"]["MMERGE4"], "18.00");
    EXPECT_FALSE(body["merge_vars"].contains("MMERGE2")) << "the push never changes the member's own choice";
}

TEST_F(UsagePushTest, TheLogKeepsItsLinesButNotTheAddressOrTheFigures) {
    // With the subscription on, the address also goes to the mailing list, so that road's logging
    // is covered as well.
    AppSettingManager::setIsEmailSubscription(true);
    push();
    std::ifstream in(FileLogger::logFilePath());
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("User email (not logged)"), std::string::npos);
    EXPECT_NE(log.str().find("User Address (not logged)"), std::string::npos);
    EXPECT_EQ(log.str().find("pat@example.com"), std::string::npos);
    EXPECT_EQ(log.str().find("\"automatic_miles\""), std::string::npos);
}

TEST_F(UsagePushTest, APushWithoutALocationFixKeepsTheStoredPlace) {
    // Setting the record's own path replaces the whole record, so nothing from SetUp is left but
    // what is repeated here.
    FIRDatabase::database().updateChildValues({{"/user_records/uid-7",
                                                {{"name", "Pat"},
                                                 {"email", "pat@example.com"},
                                                 {"latitude", "45.650000"},
                                                 {"longitude", "13.780000"},
                                                 {"address", "Trieste"},
                                                 {"app_version", "0.9"}}}});
    settle();
    push();
    EXPECT_EQ(record("latitude"), "45.650000");
    EXPECT_EQ(record("longitude"), "13.780000");
    EXPECT_EQ(record("address"), "Trieste");
    EXPECT_NE(record("app_version"), "0.9") << "the version is this application's";
    EXPECT_NE(record("app_version"), "");
    EXPECT_EQ(record("total_miles"), "18.00");
}

TEST_F(UsagePushTest, AUserWhoseRecordIsMissingGetsItWrittenAtTheNextPush) {
    // The first write after the sign-up never arrived.
    FIRDatabase::database().updateChildValues({{"/user_records/uid-7", nullptr}});
    settle();
    ASSERT_FALSE(FIRDatabase::database().valueAtPath("user_records/uid-7"));
    UserAuthSettings::instance().setUserName("Pat");
    push();
    EXPECT_EQ(record("uid"), "uid-7");
    EXPECT_EQ(record("email"), "pat@example.com");
    EXPECT_EQ(record("name"), "Pat");
    // The clock has not moved, so a rebuilt record carries the same creation and last-seen time.
    EXPECT_EQ(record("created_date"), "2024-03-15 08:00:00.000");
    EXPECT_EQ(record("last_seen_date"), "2024-03-15 08:00:00.000");
    EXPECT_EQ(record("total_miles"), "18.00") << "and the push's figures in it";
    EXPECT_EQ(record("address"), "none");
    EXPECT_TRUE(FIRDatabase::database().valueAtPath("user_annual_mileage/uid-7"));
}

TEST_F(UsagePushTest, NobodySignedInMeansNoPush) {
    FIRAuth::auth().signOut();
    push();
    EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_annual_mileage"));
    // SetUp stored the record without this key, so a value here could come only from a push.
    EXPECT_EQ(FIRDatabase::database().valueAtPath("user_records/uid-7/last_seen_date"), std::nullopt);
}
}  // namespace
