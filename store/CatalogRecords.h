#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"

// The catalogue's value records: plain fields, empty in a new object.

struct VehicleData {
    std::string v_id_;
    std::string name_;
    std::string make_;
    std::string model_;
    std::string year_;
    std::optional<std::int64_t> vehicle_icon_index_;  // vehicle type 1 to 6
    OptDecimal odometer_;                              // in the user's distance unit
    std::string vehicle_image_name_;
};

struct ExpenseData {
    std::string e_id_;
    std::string trip_id_;
    OptDecimal amount_;
    std::string categoryName_;
    std::optional<std::int64_t> iconIndex_;
    OptDate date_;
    std::string imageReceiptName_;
};

struct ExpenseCategory {
    std::string c_id_;
    std::string name_;
    std::optional<std::int64_t> iconIndex_;
};

struct MerchantData {
    std::string m_id_;
    std::string name_;
    std::string email_;
    std::string phone_;
    std::string mobile_;
    std::string address1_;
    std::string address2_;
    std::string city_;
    std::string state_;
    std::string zip_;
};

struct MileageRatePurposeData {
    std::string mrp_id_;
    std::string mr_id_;  // the mileage type name the purpose belongs to
    std::string p_name_;
};

// One stored rate row.
struct MileageRecordData {
    std::string mr_id_;
    OptDate start_date_;
    OptDate end_date_;
    std::string mile_type_;
    OptDecimal cost_per_mile_;
};

using ExpenseList = std::vector<std::shared_ptr<ExpenseData>>;
using MerchantList = std::vector<std::shared_ptr<MerchantData>>;

// Expense changes pending on a trip, applied and emptied when the trip is saved.
struct ConsolidatedExpenseList {
    ExpenseList insertExpenseList_;
    ExpenseList updateExpenseList_;
    ExpenseList removeExpenseList_;
};

// Merchant-link changes pending on a trip; the update list is never applied.
struct ConsolidatedMerchantList {
    MerchantList insertMerchantList_;
    MerchantList updateMerchantList_;
    MerchantList removeMerchantList_;
};
