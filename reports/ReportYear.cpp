#include "reports/ReportYear.h"

#include "platform/foundation/NSCalendar.h"
#include "store/ZVDateTimeUtils.h"

ReportYear ReportYear::of(NSDate date) {
    // The Gregorian year in the device's time zone: the bounds are Gregorian
    // days whatever calendar the device shows.
    const int year = NSCalendar::gregorianCalendar().components(NSCalendarUnitYear, date).year.value_or(1970);
    return {ZVDateTimeUtils::dateWithYear(year, 1, 1, 0, 0, 0), ZVDateTimeUtils::dateWithYear(year, 12, 31, 0, 0, 0)};
}

std::shared_ptr<ReportQuery> newYearReportQuery(NSDate now, const std::string& employeeName) {
    auto query = std::make_shared<ReportQuery>();
    const ReportYear year = ReportYear::of(now);
    query->fromDate_ = year.from;
    query->toDate_ = year.to;
    query->emp_name_ = employeeName;
    query->mileType_ = "Business";
    query->fileType_ = "PDF";
    query->reportOptionsArr_ = ReportQuery::defaultOptions();
    return query;
}
