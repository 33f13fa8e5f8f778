#include "tracking/rates/MileageRateProcess.h"

#include <cstdint>
#include <map>

#include "platform/data/NSManagedObjectContext.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/tables/MileageRateTable.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/RateCardDay.h"

namespace {
// Made once and never changed; built on first use should a lookup come before start-up made it.
const MileageRateCardData& fallback() {
    static const MileageRateCardData card = *MileageRateCards::fallbackCard();
    return card;
}

// The stored card of each day asked for (none: no card covers it), kept while
// no rate card row of the store is written: the live trip prices itself every
// step, always on the same day.
class KeptCards {
public:
    std::shared_ptr<MileageRateCardData> of(NSDate day) {
        auto store = TableSupport::delegateContext();
        if (!store) return nullptr;
        const auto changes = store->changesOf(MileageRateRecord::entityName);
        if (store != store_.lock() || changes != changes_) {
            cards_.clear();
            store_ = store;
            changes_ = changes;
        }
        auto kept = cards_.find(day);
        if (kept != cards_.end()) return kept->second;
        // A report may price thousands of days: only the last few are kept.
        if (cards_.size() >= kDays) cards_.clear();
        auto card = MileageRateTable().get(day);
        cards_.emplace(day, card);
        return card;
    }

private:
    static constexpr std::size_t kDays = 8;
    std::weak_ptr<NSManagedObjectContext> store_;
    std::uint64_t changes_ = 0;
    std::map<NSDate, std::shared_ptr<MileageRateCardData>> cards_;
};
}  // namespace

void MileageRateProcess::defaultInitializer() { fallback(); }

double MileageRateProcess::getMileageValueForDate(OptDate date, const std::string& mileType) {
    // Main thread only, as the store.
    static KeptCards kept;
    std::shared_ptr<MileageRateCardData> stored;
    if (date) stored = kept.of(rateCardDay(*date));
    const MileageRateCardData& card = stored ? *stored : fallback();
    auto rate = card.mileageDict_.find(mileType);
    if (rate == card.mileageDict_.end()) return 0;
    // Rates are read in single precision: 0.655 is used as 0.6549999713897705.
    return static_cast<double>(rate->second.floatValue());
}

double MileageRateProcess::calculateDeductionFrom(double miles, const std::string& mileType, OptDate date) {
    return getMileageValueForDate(date, mileType) * miles;
}
