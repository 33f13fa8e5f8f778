#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The usage totals: metres and deductions of the automatic trips.
struct MileageData {
    double current_year_ = 0;
    double current_year_miles_ = 0;  // metres
    double deduction_current_year_ = 0;
    std::string current_month_;      // "MMM yyyy"
    double current_month_miles_ = 0;  // metres
    double deduction_current_month_ = 0;
    double miles_upto_last_year_ = 0;  // metres
    double deduction_total_ = 0;       // the earlier years only
};

// One line of a mileage table; every field a text. Its keys are the archive and cloud keys.
struct UserMileageData {
    std::string year_;  // "yyyy" or "yyyy-MMM"
    std::string automaticMiles_;
    std::string manualMiles_;
    std::string totalMiles_;
    std::string automaticDeductions_;
    std::string manualDeductions_;
    std::string totalDeductions_;

    // The seven keys and values ("year", "automatic_miles", ...).
    nlohmann::json toRecord() const;
    // One log line per field; the figures are left out, since the log can be mailed.
    void show() const;
};
