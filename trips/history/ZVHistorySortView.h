#pragma once
#include <memory>
#include <string>

#include "trips/history/HistoryFilterView.h"

// Hears the order chosen in the "Sort by" drop-down.
class ZVHistorySortViewDelegate {
public:
    virtual ~ZVHistorySortViewDelegate() = default;
    virtual void didSortTypeSelected(const std::string& sortType) = 0;
};

// The "Sort by" drop-down of the history list: "Date", "Purpose" and
// "Distance" on a card under the bar's right end, growing from its top-right
// corner. Behaves as the "Filter by" drop-down otherwise.
class ZVHistorySortView : public HistoryFilterView {
public:
    static std::shared_ptr<ZVHistorySortView> create(CGRect frame, const std::string& type);
    ZVHistorySortView(Token token, CGRect frame) : HistoryFilterView(token, frame) {}

    void setSortDelegate(std::weak_ptr<ZVHistorySortViewDelegate> delegate) { sortDelegate_ = std::move(delegate); }

protected:
    void report(const std::string& type) override;

private:
    std::weak_ptr<ZVHistorySortViewDelegate> sortDelegate_;
};
