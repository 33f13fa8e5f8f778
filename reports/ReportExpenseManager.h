#pragma once
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"
#include "store/TripDataEx.h"

struct ReportQuery;

// The rows of the expense table ("Trip Purpose", "Date", "Category",
// "Amount") and the total row of a PDF page. "Trip Purpose" carries the
// trip's mileage type.
class ReportExpenseManager {
public:
    // One row per expense of the trips of the query's period and `mileageType`,
    // trip by trip, each trip's expenses newest first.
    ReportRows getExpenseDataArr(const ReportQuery& query, const FieldAttributes& styles,
                                 const std::string& mileageType);
    // The same from trips already read.
    ReportRows getExpenseDataArr(const std::vector<std::shared_ptr<TripDataEx>>& trips, const FieldAttributes& styles);
    // `sums`: the amount total of one page. The "Total: " cell is right aligned
    // through its own style, so give this row styles of its own.
    ReportRow getExpenseTotalRow(const std::vector<double>& sums, const FieldAttributes& styles);
};
