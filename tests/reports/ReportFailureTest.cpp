/*
 * Checks that a report that fails is reported as failed and that no file, an earlier one included,
 * is handed on afterwards. generateReport answers nullopt on success and a value on failure;
 * generatePDF and generateCSV then give the file or nullopt. Both tests run once per format, with
 * the format name choosing the path and the getter. Failure is provoked by a query without a date,
 * by no query, and by a file size limit that breaks the write itself.
 */
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "platform/foundation/Container.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Limits the size of files this process may write, so a report cannot be
// written even by root; restored when the case ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process; with the
        // signal ignored the write fails with an error instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // The soft limit alone is lowered, because an unprivileged process cannot raise a hard
        // limit again and the destructor has to.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal action, so no write can meet the low limit with
        // the default action in force.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

void writeFile(const std::string& path, const std::string& contents) { std::ofstream(path) << contents; }

class ReportFailureTest : public ReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string pathOf(const std::string& format) {
        return format == "PDF" ? AppConstants::getPDFFileName() : AppConstants::getCSVFileName();
    }
};

TEST_P(ReportFailureTest, AQueryWithoutPeriodFailsAndHandsOnNoEarlierReport) {
    std::string format = GetParam();
    addTwoMonthLog();
    ExportReportGenerator generator;
    writeFile(pathOf(format), "an earlier report");

    auto q = query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", format);
    q->toDate_.reset();
    EXPECT_TRUE(generator.generateReport(q).has_value());
    EXPECT_EQ(format == "PDF" ? generator.generatePDF() : generator.generateCSV(), std::nullopt);

    q->toDate_ = localTime(2024, 3, 31);
    q->fromDate_.reset();
    EXPECT_TRUE(generator.generateReport(q).has_value());
    EXPECT_TRUE(generator.generateReport(nullptr).has_value());
}

TEST_P(ReportFailureTest, AFailedWriteIsReportedAndTheEarlierFileIsNotPassedOn) {
    std::string format = GetParam();
    addTwoMonthLog();
    ExportReportGenerator generator;
    auto q = query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", format);
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    ASSERT_TRUE(format == "PDF" ? generator.generatePDF() : generator.generateCSV());

    {
        // The inner block ends the limit before the checks below, so the last report of the test
        // is written under the old one.
        FileSizeLimit limit(16);
        EXPECT_TRUE(generator.generateReport(q).has_value());
    }
    EXPECT_EQ(format == "PDF" ? generator.generatePDF() : generator.generateCSV(), std::nullopt);
    // Nothing half-written is left beside the report either.
    for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(Container::documentDirectory().string()))
        EXPECT_EQ(name.find("DrivloReport"), std::string::npos) << name;

    // The next report that can be written is written as usual.
    EXPECT_EQ(generator.generateReport(q), std::nullopt);
    EXPECT_TRUE(format == "PDF" ? generator.generatePDF() : generator.generateCSV());
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportFailureTest, ::testing::Values("PDF", "CSV"));

}  // namespace
