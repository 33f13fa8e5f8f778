#include "catalog/services/RateCardYears.h"

#include "catalog/services/CurrencyAmountText.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tracking/rates/RateCardDay.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace RateCardYears {

std::vector<RateKeyUserStringMap> initiateRateKeyMap() {
    std::vector<RateKeyUserStringMap> years;
    MileageRateTable table;
    for (int year = 2014; year <= 2023; ++year) {
        const NSDate first = ZVDateTimeUtils::dateWithYear(year, 1, 1);
        auto card = table.get(first);
        if (!card && year > 2017) continue;
        const NSDate start = card && card->startDate_ ? *card->startDate_ : first;
        years.push_back({yearText(start), start});
    }
    return years;
}

std::string yearText(NSDate date) {
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy";
    formatter.locale = NSLocale::localeWithLocaleIdentifier("en_US_POSIX");
    formatter.timeZone = NSTimeZone::GMT();
    return formatter.stringFromDate(date);
}

NSDate today() { return rateCardDay(NSDate::date()); }

std::shared_ptr<MileageRateCardData> cardFor(NSDate date) { return MileageRateTable().get(date); }

std::vector<std::string> typesOf(const std::shared_ptr<MileageRateCardData>& card) {
    std::vector<std::string> types;
    if (card)
        for (const auto& entry : card->mileageDict_) types.push_back(entry.first);
    return types;  // a map keeps its keys sorted
}

bool updateRate(NSDate date, const std::string& mileType, const std::string& typedText) {
    auto rate = CurrencyAmountText::amountFromText(typedText);
    return rate && UpgradeAppInstall::setCardRate(date, *rate, mileType);
}

AddOutcome addCard(const OptDate& start, const OptDate& end, const std::map<std::string, Decimal>& rates) {
    if (!start || !end) return AddOutcome::MissingDate;
    if (*end < *start) return AddOutcome::EndBeforeStart;
    MileageRateTable table;
    if (table.isExist(*start)) return AddOutcome::AlreadyCovered;
    auto card = std::make_shared<MileageRateCardData>();
    card->startDate_ = start;
    card->endDate_ = end;
    card->mileageDict_ = rates;
    table.insertCard(card);
    return AddOutcome::Added;
}

}  // namespace RateCardYears
