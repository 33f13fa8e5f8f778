/*
 * Pins the exact text that three location and mileage records print when dumped. Each record can
 * write its lines to the system log with show or to the log file with logToFile, and the fixture
 * reads back either one. Numbers, dates and absent values each have a fixed form, so a change in
 * formatting breaks these tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/SystemLog.h"
#include "store/LocationRecords.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Lines = std::vector<std::string>;

class LocationRecordsDumpTest : public DrivloTest {
protected:
    // Runs the given dump between starting and stopping the capture, so the returned lines are
    // those logged by that call.
    template <class F>
    Lines logged(F&& dump) {
        SystemLog::startCapture();
        dump();
        SystemLog::stopCapture();
        return SystemLog::captured();
    }
    // The times are taken out of the log text, so the comparison does not depend on when the test
    // runs. Dates that belong to the dumped record remain.
    std::string logFile() { return logTextWithoutTimes(FileLogger::logFilePath()); }
};

TEST_F(LocationRecordsDumpTest, LocationShowsFourLinesWithTheLocalTime) {
    ZVLocation location;
    location.date_ = NSDate::dateWithTimeIntervalSince1970(kStartTime);  // 08:00 in New York
    location.latitude_ = 40.5;
    location.longitude_ = -74.25;
    location.accuracy_ = 5;
    // Coordinates and accuracy are printed with six decimals, so 40.5 becomes 40.500000 and 5
    // becomes 5.000000.
    EXPECT_EQ(logged([&] { location.show(); }),
              (Lines{"ZVLocation->Date 15-Mar-2024 08:00", "ZVLocation->Latitude 40.500000",
                     "ZVLocation->Longitude -74.250000", "ZVLocation->Accuracy 5.000000"}));
    // This has to be checked before logToFile runs, while the file can still be empty.
    EXPECT_EQ(logFile(), "") << "show writes to the system log only";
    location.logToFile();
    EXPECT_EQ(logFile(),
              "ZVLocation->Date 15-Mar-2024 08:00\nZVLocation->Latitude 40.500000\n"
              "ZVLocation->Longitude -74.250000\nZVLocation->Accuracy 5.000000\n");
}

TEST_F(LocationRecordsDumpTest, CategoryRowReadsAMissingPlaceAsZeroAndAMissingDateAsNull) {
    // The destination place and the date are left unset on purpose: an absent place prints as
    // 0.000000 for both coordinates, while an absent date prints as (null).
    LocationCategoryData row;
    row.trip_id_ = "tdr-1";
    row.srcPlaceData_ = std::make_shared<PlaceData>();
    row.srcPlaceData_->latitude_ = Decimal::fromString("40.25");
    row.srcPlaceData_->longitude_ = Decimal::fromString("-73.5");
    row.mileage_category_ = "Business";
    row.purpose_ = "Client";
    EXPECT_EQ(logged([&] { row.show(); }),
              (Lines{"LCD->Trip_ID tdr-1", "LCD->SRC_LATITUDE 40.250000, LONGITUDE -73.500000",
                     "LCD->DEST_LATITUDE 0.000000, LONGITUDE 0.000000", "LCD->Time (null)",
                     "LCD->Mileage_Cat Business", "LCD->Purpose Client"}));
}

TEST_F(LocationRecordsDumpTest, PurposeResultShowsNullWhenNoEarlierTripMatched) {
    MileagePurposeData result{"Medical", std::nullopt};
    EXPECT_EQ(logged([&] { result.show(); }),
              (Lines{"MileagePurposeData->Mileage Medical", "MileagePurposeData->Purpose (null)"}));
    result.purpose_ = "Doctor";
    result.logToFile();
    // The earlier show call left nothing in the file, so only the two lines with the new purpose
    // appear.
    EXPECT_EQ(logFile(), "MileagePurposeData->Mileage Medical\nMileagePurposeData->Purpose Doctor\n");
}
}  // namespace
