/*
 * Turns a query's raw choices into what the report works with: two dates become a span of whole
 * days, and two positional options become one column set.
 */
#include "reports/ReportQuery.h"

#include <cmath>
#include <limits>

#include "store/ZVDateTimeUtils.h"

std::vector<std::shared_ptr<ReportOptionData>> ReportQuery::defaultOptions() {
    return {std::make_shared<ReportOptionData>(ReportOptionData{"Vehicle", false}),
            std::make_shared<ReportOptionData>(ReportOptionData{"Merchants", false})};
}

std::optional<ReportPeriod> ReportPeriod::of(OptDate fromDate, OptDate toDate) {
    if (!fromDate || !toDate) return std::nullopt;
    NSDate start = ZVDateTimeUtils::stripTimeFromDate(*fromDate);
    // The start of the next calendar day, found through the calendar so that a
    // day of 23 or 25 hours ends at its real midnight.
    NSDate nextDay = ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::addDay(1, *toDate));
    // The largest double below that midnight, so a trip starting at exactly 00:00 of the next day
    // stays out even when the comparison includes `to`.
    double last = std::nextafter(nextDay.timeIntervalSince1970(), -std::numeric_limits<double>::infinity());
    return ReportPeriod{start, NSDate::dateWithTimeIntervalSince1970(last)};
}

ReportColumnSet columnSetFor(const std::vector<std::shared_ptr<ReportOptionData>>& options) {
    // A short list or a null entry reads as unselected, so a list holding only a selected first
    // option gives Vehicle.
    auto selected = [&](std::size_t i) { return i < options.size() && options[i] && options[i]->isSelected_; };
    bool vehicle = selected(0);
    bool merchant = selected(1);
    if (vehicle && merchant) return ReportColumnSet::Both;
    if (vehicle) return ReportColumnSet::Vehicle;
    if (merchant) return ReportColumnSet::Merchant;
    return ReportColumnSet::NoOption;
}
