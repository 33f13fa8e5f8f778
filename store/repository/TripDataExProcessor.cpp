/*
 * Builds lists of trips for a day, month or year and sorts trip lists by different keys. A period
 * call locks the weak reference to the repository, asks it for the trips, and passes them through
 * cut, which checks each start against the period and orders the result. The sorts need no
 * repository and work on the list they are given. All orderings rest on before, so missing keys
 * are treated alike. Until setTripDataDBInterface has supplied a live repository, the period lists
 * come back empty.
 */
#include "store/repository/TripDataExProcessor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/foundation/SystemLog.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/TripPeriod.h"

namespace {
enum class Direction { Ascending, Descending };

// A trip without a value for the key comes first going up and last going down.
template <class T>
bool before(const std::optional<T>& a, const std::optional<T>& b, Direction direction) {
    // Two missing keys answer false both ways and so count as equal, which std::stable_sort needs
    // for a consistent order.
    if (!a || !b) return direction == Direction::Ascending ? (!a && b) : (a && !b);
    // Going down swaps the operands instead of negating the result: with 5 and 5 a negated test
    // would be true both ways and break the sort.
    return direction == Direction::Ascending ? *a < *b : *b < *a;
}

// Empty text counts as a missing key, so going up those trips lead the list.
std::optional<std::string> text(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

std::optional<NSDate> startOf(const std::shared_ptr<TripDataEx>& trip) {
    return trip && trip->tData_ ? trip->tData_->startDate_ : std::nullopt;
}

// Equal keys keep the order they came in.
template <class KeyOf>
TripDataExList sortedBy(const TripDataExList& trips, KeyOf keyOf, Direction direction) {
    TripDataExList sorted = trips;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return before(keyOf(a), keyOf(b), direction); });
    return sorted;
}

// Of the trips read for a period, those that start in it, newest first.
TripDataExList cut(const TripDataExList& trips, const TripPeriod& period) {
    TripDataExList inPeriod;
    for (const auto& trip : trips) {
        auto start = startOf(trip);
        // A trip without a start date is dropped here, whereas the public sorts keep it.
        if (start && period.contains(*start)) inPeriod.push_back(trip);
    }
    return sortedBy(inPeriod, startOf, Direction::Descending);
}
}  // namespace

void TripDataExProcessor::setTripDataDBInterface(std::weak_ptr<TripDataDBInterface> repository) {
    // A strong reference would form a cycle with the repository, which owns this processor, and
    // neither would be freed.
    tripDBInterface_ = std::move(repository);
}

TripDataExList TripDataExProcessor::tripByDay(NSDate date) {
    // The locked pointer keeps the repository alive until the call returns.
    auto repository = tripDBInterface_.lock();
    if (!repository) return {};
    return cut(repository->getAllTripDataExByDay(date), TripPeriod::dayOf(date));
}

TripDataExList TripDataExProcessor::tripByMonth(NSDate date) {
    auto repository = tripDBInterface_.lock();
    if (!repository) return {};
    return cut(repository->getAllTripDataExByMonth(date), TripPeriod::monthOf(date));
}

TripDataExList TripDataExProcessor::tripByYear(NSDate date) {
    SystemLog::write("Get start");
    auto repository = tripDBInterface_.lock();
    TripDataExList trips = repository ? cut(repository->getAllTripDataExByYear(date), TripPeriod::yearOf(date))
                                      : TripDataExList{};
    SystemLog::write("Get end");
    return trips;
}

TripDataExList TripDataExProcessor::sortHistoryByDateFromArray(const TripDataExList& trips) const {
    return sortedBy(trips, startOf, Direction::Descending);
}

TripDataExList TripDataExProcessor::sortHistoryByTypeFromArray(const TripDataExList& trips) const {
    TripDataExList sorted = trips;
    auto typeOf = [](const std::shared_ptr<TripDataEx>& trip) {
        return trip && trip->tData_ ? text(trip->tData_->mileageRate_) : std::nullopt;
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        auto typeA = typeOf(a);
        auto typeB = typeOf(b);
        // The date decides only within one type, two missing types included: B on 3 May, A on 1
        // May and B on 5 May become A, B of 5 May, B of 3 May.
        if (typeA != typeB) return before(typeA, typeB, Direction::Ascending);
        return before(startOf(a), startOf(b), Direction::Descending);
    });
    return sorted;
}

TripDataExList TripDataExProcessor::sortHistoryByDistanceFromArray(const TripDataExList& trips) const {
    return sortedBy(
        trips, [](const auto& trip) { return trip && trip->tData_ ? trip->tData_->meters_ : std::nullopt; },
        Direction::Descending);
}

TripDataExList TripDataExProcessor::sortHistoryByTripNameFromArray(const TripDataExList& trips) const {
    // Names compare by character code, so "Zoo" comes before "apple".
    return sortedBy(
        trips, [](const auto& trip) { return trip && trip->tData_ ? text(trip->tData_->tripName_) : std::nullopt; },
        Direction::Ascending);
}

TripDataExList TripDataExProcessor::sortHistoryByTripStatusFromArray(const TripDataExList& trips) const {
    return sortedBy(
        trips, [](const auto& trip) { return trip && trip->tData_ ? text(trip->tData_->statusType_) : std::nullopt; },
        Direction::Ascending);
}

TripDataExList TripDataExProcessor::sortHistoryByAmountFromArray(const TripDataExList& trips) const {
    // A total of zero is still a value and comes before a trip with no total.
    return sortedBy(
        trips, [](const auto& trip) { return trip && trip->tData_ ? trip->tData_->totalExpense_ : std::nullopt; },
        Direction::Descending);
}
