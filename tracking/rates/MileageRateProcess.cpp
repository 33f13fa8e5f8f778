#include "tracking/rates/MileageRateProcess.h"

#include "store/tables/MileageRateTable.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/RateCardDay.h"

namespace {
// Made once and never changed; built on first use should a lookup come before start-up made it.
const MileageRateCardData& fallback() {
    static const MileageRateCardData card = *MileageRateCards::fallbackCard();
    return card;
}
}  // namespace

void MileageRateProcess::defaultInitializer() { fallback(); }

double MileageRateProcess::getMileageValueForDate(OptDate date, const std::string& mileType) {
    std::shared_ptr<MileageRateCardData> stored;
    if (date) stored = MileageRateTable().get(rateCardDay(*date));
    const MileageRateCardData& card = stored ? *stored : fallback();
    auto rate = card.mileageDict_.find(mileType);
    if (rate == card.mileageDict_.end()) return 0;
    // Rates are read in single precision: 0.655 is used as 0.6549999713897705.
    return static_cast<double>(rate->second.floatValue());
}

double MileageRateProcess::calculateDeductionFrom(double miles, const std::string& mileType, OptDate date) {
    return getMileageValueForDate(date, mileType) * miles;
}
