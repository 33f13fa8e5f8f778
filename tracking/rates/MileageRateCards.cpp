#include "tracking/rates/MileageRateCards.h"

#include "platform/foundation/StringFormat.h"
#include "store/ZVDateTimeUtils.h"

std::shared_ptr<MileageRateCardData> MileageRateCards::yearCard(const YearRates& rates) {
    auto card = std::make_shared<MileageRateCardData>();
    card->startDate_ = ZVDateTimeUtils::getDateFromDateStr(stringWithFormat("Jan 01 %d", rates.year));
    card->endDate_ = ZVDateTimeUtils::getDateFromDateStr(stringWithFormat("Dec 31 %d", rates.year));
    for (auto [type, text] : {std::pair{"Business", rates.business}, std::pair{"Medical", rates.medical},
                              std::pair{"Charity", rates.charity}, std::pair{"Personal", rates.personal}}) {
        if (auto rate = Decimal::fromString(text)) card->mileageDict_.insert_or_assign(type, *rate);
    }
    return card;
}

std::shared_ptr<MileageRateCardData> MileageRateCards::fallbackCard() {
    return yearCard({2021, "0.56", "0.16", "0.14", "0.00"});
}
