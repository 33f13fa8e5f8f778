#include "trips/history/HistoryYearTotals.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "reports/ReportDays.h"
#include "reports/ReportRates.h"
#include "platform/data/NSManagedObjectContext.h"
#include "store/TableSupport.h"
#include "store/TripPeriod.h"
#include "store/ZVMetricConvertor.h"

namespace {
struct DaySum {
    double meters = 0;
    OptDate day;  // any start of that day: the rate card is the day's
};
}  // namespace

HistoryYearTotals HistoryYearTotals::of(const std::vector<TripDistance>& trips) {
    const ReportDays days;
    std::map<std::pair<std::int64_t, std::string>, DaySum> sums;
    double meters = 0;
    for (const auto& trip : trips) {
        const std::int64_t day = trip.startDate ? days.dayOf(*trip.startDate) : std::numeric_limits<std::int64_t>::min();
        auto& sum = sums[{day, trip.mileageRate}];
        sum.meters += trip.meters;
        sum.day = trip.startDate;
        meters += trip.meters;
    }
    HistoryYearTotals totals;
    totals.meters = meters;
    ReportRates rates;
    for (const auto& [key, sum] : sums)
        totals.deduction += rates.deduction(ZVMetricConvertor::getMiles(sum.meters), key.second, sum.day);
    return totals;
}

double HistoryYearTotals::distance() const { return ZVMetricConvertor::getMetersConverted(meters); }

HistoryYearTotals HistoryYearTotals::ofYear(NSDate date) { return of(TripDataTable().getDistancesByYear(date)); }

HistoryYearTotals HistoryYearTotalsCache::ofYear(NSDate date) {
    const NSDate yearStart = TripPeriod::yearOf(date).start;
    auto store = TableSupport::delegateContext();
    // Every write counts, saved or not; with changes pending (which a
    // rollback could take back) nothing is kept.
    const bool settled = store && !store->hasChanges();
    const std::size_t writes = store ? store->statistics().writes : 0;
    std::erase_if(entries_, [&](const Entry& entry) {
        return !settled || entry.store.lock() != store || entry.writes != writes;
    });
    for (const auto& entry : entries_)
        if (entry.yearStart == yearStart) return entry.totals;
    const auto totals = HistoryYearTotals::ofYear(date);
    if (settled) {
        if (entries_.size() >= 2) entries_.erase(entries_.begin());
        entries_.push_back({yearStart, store, writes, totals});
    }
    return totals;
}
