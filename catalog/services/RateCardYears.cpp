#include "catalog/services/RateCardYears.h"

#include <algorithm>

#include "catalog/services/CurrencyAmountText.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"
#include "store/TableSupport.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/RateCardDay.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace RateCardYears {

namespace {
int yearOf(NSDate date) { return std::stoi(yearText(date)); }
}  // namespace

std::vector<RateKeyUserStringMap> initiateRateKeyMap() {
    std::vector<RateKeyUserStringMap> years;
    MileageRateTable table;
    const int current = yearOf(today());
    // Every year from the first card's to the current one: a year without a
    // card of its own is priced by the built-in card, and typing a rate for it
    // gives it one, so each must be within reach.
    const auto first = table.firstStartDate();
    const int from = first ? std::min(yearOf(*first), current) : current;
    for (int year = from; year <= current; ++year) {
        const NSDate firstDay = ZVDateTimeUtils::dateWithYear(year, 1, 1);
        auto card = table.get(firstDay);
        const NSDate start = card && card->startDate_ ? *card->startDate_ : firstDay;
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

std::shared_ptr<MileageRateCardData> cardFor(NSDate date) {
    // A day without a stored card is priced by the built-in one.
    auto stored = MileageRateTable().get(date);
    return stored ? stored : MileageRateCards::fallbackCard();
}

std::vector<std::string> typesOf(const std::shared_ptr<MileageRateCardData>& card) {
    std::vector<std::string> types;
    if (card)
        for (const auto& entry : card->mileageDict_) types.push_back(entry.first);
    return types;  // a map keeps its keys sorted
}

bool updateRate(NSDate date, const std::string& mileType, const std::string& typedText) {
    auto rate = CurrencyAmountText::amountFromText(typedText);
    if (!rate) return false;
    // The new card and the typed rate are stored together or not at all.
    StoreBatch batch;
    MileageRateTable table;
    if (!table.get(date)) {
        // The year is priced by the built-in card, which is not stored: the
        // year gets a card of its own with those rates to keep the typed one.
        auto card = MileageRateCards::fallbackCard();
        const int year = yearOf(date);
        card->startDate_ = ZVDateTimeUtils::dateWithYear(year, 1, 1);
        card->endDate_ = ZVDateTimeUtils::dateWithYear(year, 12, 31);
        if (!table.insertCard(card)) return false;
    }
    return UpgradeAppInstall::setCardRate(date, *rate, mileType);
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
