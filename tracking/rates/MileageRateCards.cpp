#include "tracking/rates/MileageRateCards.h"

#include "store/ZVDateTimeUtils.h"

std::shared_ptr<MileageRateCardData> MileageRateCards::yearCard(const YearRates& rates) {
    auto card = std::make_shared<MileageRateCardData>();
    // Midnight UTC, as "Jan 01 <year>" and "Dec 31 <year>" read in UTC give it,
    // without a date parser (which costs more than the whole card).
    card->startDate_ = ZVDateTimeUtils::dateWithYear(rates.year, 1, 1);
    card->endDate_ = ZVDateTimeUtils::dateWithYear(rates.year, 12, 31);
    for (auto [type, text] : {std::pair{"Business", rates.business}, std::pair{"Medical", rates.medical},
                              std::pair{"Charity", rates.charity}, std::pair{"Personal", rates.personal}}) {
        if (auto rate = Decimal::fromString(text)) card->mileageDict_.insert_or_assign(type, *rate);
    }
    return card;
}

std::shared_ptr<MileageRateCardData> MileageRateCards::seededCardCovering(NSDate cardDay) {
    for (const auto& year : kSeededYears) {
        auto card = yearCard(year);
        if (card->startDate_ && card->endDate_ && *card->startDate_ <= cardDay && cardDay <= *card->endDate_) return card;
    }
    return nullptr;
}

std::shared_ptr<MileageRateCardData> MileageRateCards::fallbackCard() {
    return yearCard({2021, "0.56", "0.16", "0.14", "0.00"});
}
