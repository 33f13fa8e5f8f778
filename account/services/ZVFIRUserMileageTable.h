#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/services/MileageData.h"

// Writes the signed-in user's mileage tables, "user_annual_mileage/<uid>" and
// "user_monthly_mileage/<uid>": each line replaces its own child (keyed by its
// period), and periods not sent stay as they were.
class ZVFIRUserMileageTable {
public:
    static ZVFIRUserMileageTable& instance();

    void updateAnnualMileage(const std::vector<UserMileageData>& lines, std::function<void(bool)> done = {});
    void updateMonthlyMileage(const std::vector<UserMileageData>& lines, std::function<void(bool)> done = {});
    // Logs the shape of a table about to be written (its periods, not its figures).
    void logJSON(const nlohmann::json& table);

private:
    void write(const char* node, const char* which, const std::vector<UserMileageData>& lines,
               std::function<void(bool)> done);
};

// Reads the annual table once; no screen uses it yet.
class ZVFIRUserMileageCallbacks {
public:
    static ZVFIRUserMileageCallbacks& instance();
    // completion(YES) when the table has a value, (NO) when the read was refused.
    void getUserMileageWithCompletion(std::function<void(bool)> completion);
};
