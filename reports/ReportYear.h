#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "reports/ReportQuery.h"

// The period of one calendar year as the export screens report it: 00:00 of
// 1 January and 00:00 of 31 December, local time. Found through the calendar,
// so it holds in every language and time zone.
struct ReportYear {
    NSDate from;
    NSDate to;
    static ReportYear of(NSDate date);
};

// A new export query for the year holding `now`: "Business", "PDF", both
// optional columns off, the given employee name.
std::shared_ptr<ReportQuery> newYearReportQuery(NSDate now, const std::string& employeeName);
