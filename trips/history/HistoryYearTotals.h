#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "store/tables/TripDataTable.h"

class NSManagedObjectContext;

// The distance and deduction of a year above the history list: the sums of
// what the year's trip cards show (each trip's distance to one decimal, its
// deduction to the cent, priced by the rate card of its own day), so the bar
// and the cards never disagree. The year is read as three columns of its trips.
struct HistoryYearTotals {
    double distance = 0;  // in the display unit
    double deduction = 0;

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
        std::string unit;  // the distances are in the unit shown then
        std::weak_ptr<NSManagedObjectContext> store;
        std::size_t writes = 0;
        HistoryYearTotals totals;
    };
    std::vector<Entry> entries_;
};
