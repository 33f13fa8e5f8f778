#pragma once
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"

// The money-and-distance summary of one trip, also one live-trip row.
struct MainViewData {
    std::string t_id_;
    OptDecimal meters_;
    double deductions_ = 0;    // in the user's currency
    double tripExpenses_ = 0;  // the trip's expense total
    double totalExpense_ = 0;  // deductions plus expenses
    std::string status_;       // the trip's statusType_
    // Live-trip rows only.
    OptDecimal latitude_;
    OptDecimal longitude_;
    OptDate timeStamp_;
    std::string type_;  // "first" or "second"
};
