#include <gtest/gtest.h>

#include <set>

#include "reports/ExportReportGenerator.h"
#include "reports/LayoutWrapper.h"
#include "reports/MileageReport.h"
#include "tests/reports/ReportFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
class ReportReadCostTest : public ReportTest {
protected:
    // Fetches one report of February and March costs, in either format.
    std::size_t fetchesOfReport(const std::string& format) {
        ExportReportGenerator generator;
        const auto before = context()->statistics().fetches;
        EXPECT_EQ(generator.generateReport(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "All", format, true, true)),
                  std::nullopt);
        return context()->statistics().fetches - before;
    }
};
}  // namespace

// The trips of a report are read once, with all their parts in a few fetches,
// for the header, the mileage table and the expense table together. What
// grows with the trips is the rate card of each deduction (row and total).
TEST_F(ReportReadCostTest, AReportReadsItsTripsOnceWhateverTheirNumber) {
    addTwoMonthLog();
    const std::size_t csvOfFour = fetchesOfReport("CSV");
    const std::size_t pdfOfFour = fetchesOfReport("PDF");

    auto van = addVehicle("Van 2");
    auto shop = addMerchant("Shop");
    for (int day = 1; day <= 28; ++day) {
        auto trip = addTrip(localTime(2024, 2, day, 7), "Personal", "1000", "Home", "Work");
        link(*trip, *van);
        link(*trip, *shop);
        addExpense(*trip, localTime(2024, 2, day, 8), "Coffee", "2");
    }
    const std::size_t rateLookups = 2 * 28;
    EXPECT_LE(fetchesOfReport("CSV"), csvOfFour + rateLookups);
    EXPECT_LE(fetchesOfReport("PDF"), pdfOfFour + rateLookups);
    EXPECT_LE(csvOfFour, 8u + 2 * 4) << "one read of the trips, not one per table of the report";
}

// Trips of one day share its rate card: a report looks the card up once per
// day and mileage type, and still prices each row by its own type.
TEST_F(ReportReadCostTest, TripsOfOneDayShareOneRateLookupPerType) {
    UpgradeAppInstall::setMileageRateCard();
    addTwoMonthLog();
    const std::size_t pdfOfFour = fetchesOfReport("PDF");
    for (int hour = 6; hour < 18; ++hour) {
        addTrip(localTime(2024, 3, 12, hour), "Business", "1609.344", "Home", "Work");
        addTrip(localTime(2024, 3, 12, hour, 30), "Medical", "1609.344", "Work", "Home");
    }
    EXPECT_LE(fetchesOfReport("PDF"), pdfOfFour + 2) << "one card lookup per day and type, rows and totals together";

    BasicReport rows;
    LayoutWrapper wrapper;
    auto q = query(localTime(2024, 3, 12), localTime(2024, 3, 12, 23), "All", "CSV");
    wrapper.getMileageTableLayoutHeading(q->reportOptionsArr_);
    rows.generateReport(*q, wrapper.getMileageFieldAttrArr(), "All");
    ASSERT_EQ(rows.mileageReportArr_.size(), 24u);
    std::set<std::string> deductions;
    for (const auto& row : rows.mileageReportArr_) deductions.insert(row[4]->data_);
    EXPECT_EQ(deductions.size(), 2u) << "Business and Medical miles are priced apart";
}
