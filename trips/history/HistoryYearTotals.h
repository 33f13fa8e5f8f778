#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "store/tables/TripDataTable.h"

class NSManagedObjectContext;

// The distance and deduction of a year above the history list. The trips'
// metres are summed per day and mileage type, and each sum is priced by the
// reports' own pricing (the rate card covering that day), so the list and the
// reports never disagree; the year is read as three columns of its trips.
struct HistoryYearTotals {
    double meters = 0;
    double deduction = 0;

    // In the display unit.
    double distance() const;

    static HistoryYearTotals of(const std::vector<TripDistance>& trips);
    // The totals of the local year holding the date.
    static HistoryYearTotals ofYear(NSDate date);
};

// The totals of the last years shown, kept while nothing is written to the
// store: stepping between periods of one year, or back to it, reads and prices
// the year once.
class HistoryYearTotalsCache {
public:
    HistoryYearTotals ofYear(NSDate date);

private:
    struct Entry {
        NSDate yearStart;
        std::weak_ptr<NSManagedObjectContext> store;
        std::size_t writes = 0;
        HistoryYearTotals totals;
    };
    std::vector<Entry> entries_;
};
