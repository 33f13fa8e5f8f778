/*
 * Turns one row of mileage texts into a JSON object or into log lines, taking the fields as they
 * stand, so the totals must be worked out before either is called.
 */
#include "account/services/MileageData.h"

#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

// Each inner pair starts with a string, which makes nlohmann::json build an object; one pair
// without a string key would turn the whole value into an array.
nlohmann::json UserMileageData::toRecord() const {
    return {{"year", year_},
            {"automatic_miles", automaticMiles_},
            {"manual_miles", manualMiles_},
            {"total_miles", totalMiles_},
            {"automatic_deductions", automaticDeductions_},
            {"manual_deductions", manualDeductions_},
            {"total_deductions", totalDeductions_}};
}

void UserMileageData::show() const {
    auto& log = FileLogger::instance();
    const std::string withheld = "(not logged)";
    log.writeToTextFileWithText(stringWithFormat("Mileage Year %@", year_));
    for (auto format : {"Automatic Miles %@", "Manual Miles %@", "Total Miles %@", "Automatic Deductions %@",
                        "Manual Deductions %@", "Total Deductions %@"})
        log.writeToTextFileWithText(stringWithFormat(format, withheld));
}
