/*
 * Runs the six history sorts over one small set of trips held in memory and compares the resulting
 * order by trip name. The set contains ties and gaps on purpose: equal distances and amounts, a
 * trip without a start, and one without type, distance, amount or status. The sorts return a new
 * list, so the input is checked for its old order after each of them. A second test mixes in a
 * null trip and a trip without its row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/repository/TripDataExProcessor.h"
#include "tests/store/repository/RepositoryFixture.h"

namespace {
using Names = std::vector<std::string>;

// An in-memory trip for sorting; nothing is stored.
std::shared_ptr<TripDataEx> trip(const std::string& name, const std::string& type, OptDate start, OptDecimal meters,
                                 OptDecimal amount, const std::string& status = "Completed") {
    auto t = std::make_shared<TripDataEx>();
    t->tData_ = std::make_shared<TripData>();
    t->tData_->tripName_ = name;
    t->tData_->mileageRate_ = type;
    t->tData_->startDate_ = start;
    t->tData_->meters_ = meters;
    t->tData_->totalExpense_ = amount;
    t->tData_->statusType_ = status;
    return t;
}

// 1704067200 is midnight UTC on 1 January 2024, so day(2) is 1704240000, midnight on 3 January.
NSDate day(int d) { return NSDate::dateWithTimeIntervalSince1970(1704067200.0 + 86400.0 * d); }

Names namesOf(const TripDataExList& trips) {
    Names names;
    for (const auto& t : trips) names.push_back(t && t->tData_ ? t->tData_->tripName_ : "<none>");
    return names;
}

class TripSortsTest : public ::testing::Test {
protected:
    // The order of this list is part of the expected results, because equal keys keep it. Both p2
    // and c5 have 500 meters and come out as p2, c5 although c5 is newer; b1 and b7 tie on the
    // amount 20 in the same way.
    TripDataExList trips_ = {
        trip("p2", "Personal", day(2), Decimal(500), Decimal(3), "Inprogress"),
        trip("b1", "Business", day(1), Decimal(900), Decimal(20)),
        trip("untyped", "", day(9), std::nullopt, std::nullopt, ""),
        trip("c5", "Charity", day(5), Decimal(500), Decimal(7)),
        trip("b7", "Business", day(7), Decimal(100), Decimal(20)),
        trip("undated", "Medical", std::nullopt, Decimal(50), Decimal(1)),
        trip("Zed", "Medical", day(3), Decimal(2000), Decimal(0)),
    };
    TripDataExProcessor processor_;
};

TEST_F(TripSortsTest, EachSortOrdersByItsKeyAndLeavesTheInputAlone) {
    using Sort = TripDataExList (TripDataExProcessor::*)(const TripDataExList&) const;
    struct Case {
        const char* name;
        Sort sort;
        Names expected;
    };
    // Status sorts as text: the empty one, then Completed, then Inprogress, with trips of equal
    // status in the order they came.
    const Case cases[] = {
        // Newest first; a trip without a start last.
        {"date", &TripDataExProcessor::sortHistoryByDateFromArray,
         {"untyped", "b7", "c5", "Zed", "p2", "b1", "undated"}},
        // Types in byte order, newest first within a type; no type first.
        {"type", &TripDataExProcessor::sortHistoryByTypeFromArray,
         {"untyped", "b7", "b1", "c5", "Zed", "undated", "p2"}},
        // Longest first, equal distances in the order they came; no distance last.
        {"distance", &TripDataExProcessor::sortHistoryByDistanceFromArray,
         {"Zed", "b1", "p2", "c5", "b7", "undated", "untyped"}},
        // Case-sensitive: capitals before small letters.
        {"name", &TripDataExProcessor::sortHistoryByTripNameFromArray,
         {"Zed", "b1", "b7", "c5", "p2", "undated", "untyped"}},
        {"status", &TripDataExProcessor::sortHistoryByTripStatusFromArray,
         {"untyped", "b1", "c5", "b7", "undated", "Zed", "p2"}},
        // Largest first; no amount last.
        {"amount", &TripDataExProcessor::sortHistoryByAmountFromArray,
         {"b1", "b7", "c5", "p2", "undated", "Zed", "untyped"}},
    };
    const Names original = namesOf(trips_);
    for (const auto& c : cases) {
        // The inner parentheses are needed, because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ(namesOf((processor_.*c.sort)(trips_)), c.expected) << c.name;
        EXPECT_EQ(namesOf(trips_), original) << c.name;
    }
}

TEST_F(TripSortsTest, TripsWithoutARowSortAsMissingValuesAndNothingCrashes) {
    // The trip without a row and the null one stand ahead of real trips, so the date sort has to
    // move both to the end, while the type sort brings both to the front.
    TripDataExList odd = {std::make_shared<TripDataEx>(), trips_[1], nullptr, trips_[4]};
    EXPECT_EQ(namesOf(processor_.sortHistoryByDateFromArray(odd)), (Names{"b7", "b1", "<none>", "<none>"}));
    EXPECT_EQ(namesOf(processor_.sortHistoryByTypeFromArray(odd)), (Names{"<none>", "<none>", "b7", "b1"}));
    EXPECT_TRUE(processor_.sortHistoryByAmountFromArray({}).empty());
}
}  // namespace
