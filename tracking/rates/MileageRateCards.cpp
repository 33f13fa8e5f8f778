#include "tracking/rates/MileageRateCards.h"

#include <chrono>

namespace {
// Midnight UTC of the day, as "MMM dd yyyy" texts read in UTC give it; made
// by arithmetic, since a date parser costs more than the whole card.
NSDate utcMidnight(int year, unsigned month, unsigned day) {
    const std::chrono::sys_days days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return NSDate::dateWithTimeIntervalSince1970(86400.0 * double(days.time_since_epoch().count()));
}
}  // namespace

std::shared_ptr<MileageRateCardData> MileageRateCards::yearCard(const YearRates& rates) {
    auto card = std::make_shared<MileageRateCardData>();
    card->startDate_ = utcMidnight(rates.year, 1, 1);
    card->endDate_ = utcMidnight(rates.year, 12, 31);
    for (auto [type, text] : {std::pair{"Business", rates.business}, std::pair{"Medical", rates.medical},
                              std::pair{"Charity", rates.charity}, std::pair{"Personal", rates.personal}}) {
        if (auto rate = Decimal::fromString(text)) card->mileageDict_.insert_or_assign(type, *rate);
    }
    return card;
}

std::shared_ptr<MileageRateCardData> MileageRateCards::fallbackCard() {
    return yearCard({2021, "0.56", "0.16", "0.14", "0.00"});
}
