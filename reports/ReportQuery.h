#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "reports/ReportOptionData.h"

struct ExportTripData;

// The parameters of one report. The pipeline reads the options by position:
// index 0 is the vehicle column, index 1 the merchants column.
struct ReportQuery {
    OptDate fromDate_;            // only its day counts
    OptDate toDate_;              // only its day counts
    std::string emp_name_;
    std::shared_ptr<ExportTripData> exp_tripData_;  // the trip picker's choice; the pipeline ignores it
    std::string mileType_;        // "" or "All": every type where the rows are fetched
    std::string fileType_;        // "PDF" or "CSV"
    std::vector<std::shared_ptr<ReportOptionData>> reportOptionsArr_;

    // The two options in pipeline order, both unselected.
    static std::vector<std::shared_ptr<ReportOptionData>> defaultOptions();
};

// The period of a report widened to whole local days: from 00:00 of the first
// day through the last instant before 00:00 of the day after the last day.
struct ReportPeriod {
    NSDate from;
    NSDate to;
    // Nothing when either date is missing.
    static std::optional<ReportPeriod> of(OptDate fromDate, OptDate toDate);
};

// The column set the two options choose; the layout, the row builders and the
// table width all decide by it, so they always agree.
enum class ReportColumnSet { NoOption, Vehicle, Merchant, Both };

// A missing option counts as not selected.
ReportColumnSet columnSetFor(const std::vector<std::shared_ptr<ReportOptionData>>& options);
