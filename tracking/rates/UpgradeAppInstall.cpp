/*
 * Brings the store's built-in data up to date: adds missing expense categories and yearly rate
 * cards, and replaces rates on today's card that are still as seeded. The two seeding methods
 * check for an entry before inserting, so they can run repeatedly. A rate change passes from
 * updateMileageRateCard() to updateMileageRecord(), which parses the text, and on to
 * setCardRate(), which writes the record.
 */
#include "tracking/rates/UpgradeAppInstall.h"

#include "platform/foundation/StringFormat.h"
#include "store/DefaultExpenseCategories.h"
#include "store/logging/FileLogger.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "store/tables/MileageRateTable.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/RateCardDay.h"

void UpgradeAppInstall::setCategory() {
    ExpenseCategoryTable table;
    for (const auto& defaults : kDefaultExpenseCategories) {
        // Matched by name alone: an existing category keeps its icon, and a default name no longer
        // found is inserted again.
        if (table.isExist(defaults.name)) continue;
        auto category = std::make_shared<ExpenseCategory>();
        category->name_ = defaults.name;
        category->iconIndex_ = defaults.iconIndex;
        table.insert(category);
    }
}

void UpgradeAppInstall::setMileageRateCard() {
    MileageRateTable table;
    for (const auto& year : MileageRateCards::kSeededYears) {
        auto card = MileageRateCards::yearCard(year);
        // Only the start date is asked about; the rates of a card already there are not compared.
        if (!card->startDate_ || table.isExist(*card->startDate_)) continue;
        table.insertCard(card);
    }
}

void UpgradeAppInstall::updateMileageRateCard() { updateMileageRateCard(MileageRateCards::kCurrentRates); }

void UpgradeAppInstall::updateMileageRateCard(const MileageRateCards::YearRates& rates) {
    // The clock is read once, so the card checked here and the one updateMileageRecord() works out
    // again belong to the same day, even around midnight.
    const NSDate today = NSDate::date();
    const NSDate day = rateCardDay(today);
    // Only a card the application seeded is brought up to date, and of it only
    // the rates still as seeded. A rate the person typed stays, and so does
    // every rate of a card the person made (by typing a rate for a year that
    // had no card, or by adding a card), though the person typed only one.
    const auto seeded = MileageRateCards::seededCardCovering(day);
    if (!seeded) return;
    const auto stored = MileageRateTable().get(day);
    if (!stored || stored->startDate_ != seeded->startDate_ || stored->endDate_ != seeded->endDate_) return;
    for (auto [type, text] : {std::pair{"Business", rates.business}, std::pair{"Medical", rates.medical},
                              std::pair{"Charity", rates.charity}, std::pair{"Personal", rates.personal}}) {
        auto now = stored->mileageDict_.find(type);
        auto asSeeded = seeded->mileageDict_.find(type);
        if (now == stored->mileageDict_.end() || asSeeded == seeded->mileageDict_.end()) continue;
        // On a day in 2022 a stored Business rate of 0.585 equals the seed and is replaced by the
        // new rate, while a typed 0.60 differs and stays.
        if (now->second == asSeeded->second) updateMileageRecord(today, text, type);
    }
}

void UpgradeAppInstall::updateMileageRecord(NSDate date, const std::string& mileageAmount, const std::string& purpose) {
    auto amount = Decimal::fromString(mileageAmount);
    // Text that does not parse leaves the stored rate alone instead of turning it into 0.
    if (!amount) {
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Mileage rate \"%@\" for %@ is not a number; rate left unchanged", mileageAmount, purpose));
        return;
    }
    setCardRate(rateCardDay(date), *amount, purpose);
}

// Expects a day already converted by rateCardDay(). Returns false, and creates nothing, when no
// record of that type is found for the day.
bool UpgradeAppInstall::setCardRate(NSDate cardDay, const Decimal& rate, const std::string& mileType) {
    MileageRateTable table;
    auto stored = table.getRecord(cardDay, mileType);
    if (!stored) return false;
    auto record = std::make_shared<MileageRecordData>();
    // Dates and identifier are copied from the stored record, so that the update changes the rate
    // only.
    record->start_date_ = stored->startDate_;
    record->end_date_ = stored->endDate_;
    record->mile_type_ = mileType;
    record->mr_id_ = stored->id_;
    record->cost_per_mile_ = rate;
    table.updateRecord(record);
    return true;
}
