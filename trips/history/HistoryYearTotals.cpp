#include "trips/history/HistoryYearTotals.h"

#include "reports/ReportRates.h"
#include "reports/ShownFigures.h"
#include "platform/data/NSManagedObjectContext.h"
#include "store/TableSupport.h"
#include "store/TripPeriod.h"
#include "store/ZVMetricConvertor.h"

HistoryYearTotals HistoryYearTotals::of(const std::vector<TripDistance>& trips) {
    // Each trip on its own: the cards round each trip's figures, so the sums
    // of rounded figures are what they add up to.
    ReportRates rates;
    ShownFigures sum;
    for (const auto& trip : trips) sum += ShownFigures::ofTrip(trip.meters, trip.mileageRate, trip.startDate, rates);
    return {sum.distance(), sum.deduction()};
}

HistoryYearTotals HistoryYearTotals::ofYear(NSDate date) { return of(TripDataTable().getDistancesByYear(date)); }

HistoryYearTotals HistoryYearTotalsCache::ofYear(NSDate date) {
    const NSDate yearStart = TripPeriod::yearOf(date).start;
    auto store = TableSupport::delegateContext();
    // Every write counts, saved or not; with changes pending (which a
    // rollback could take back) nothing is kept.
    const bool settled = store && !store->hasChanges();
    const std::size_t writes = store ? store->statistics().writes : 0;
    const std::string unit = ZVMetricConvertor::unitText();
    std::erase_if(entries_, [&](const Entry& entry) {
        return !settled || entry.store.lock() != store || entry.writes != writes;
    });
    for (const auto& entry : entries_)
        if (entry.yearStart == yearStart && entry.unit == unit) return entry.totals;
    const auto totals = HistoryYearTotals::ofYear(date);
    if (settled) {
        if (entries_.size() >= 2) entries_.erase(entries_.begin());
        entries_.push_back({yearStart, unit, store, writes, totals});
    }
    return totals;
}
