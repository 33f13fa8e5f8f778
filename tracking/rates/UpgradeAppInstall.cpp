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
        if (!card->startDate_ || table.isExist(*card->startDate_)) continue;
        table.insertCard(card);
    }
}

void UpgradeAppInstall::updateMileageRateCard() {
    const auto& rates = MileageRateCards::kCurrentRates;
    NSDate today = NSDate::date();
    updateMileageRecord(today, rates.business, "Business");
    updateMileageRecord(today, rates.medical, "Medical");
    updateMileageRecord(today, rates.charity, "Charity");
    // The Personal rate is the user's own (set on the rate cards screen); an
    // update of the application keeps it.
}

void UpgradeAppInstall::updateMileageRecord(NSDate date, const std::string& mileageAmount, const std::string& purpose) {
    auto amount = Decimal::fromString(mileageAmount);
    if (!amount) {
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Mileage rate \"%@\" for %@ is not a number; rate left unchanged", mileageAmount, purpose));
        return;
    }
    setCardRate(rateCardDay(date), *amount, purpose);
}

bool UpgradeAppInstall::setCardRate(NSDate cardDay, const Decimal& rate, const std::string& mileType) {
    MileageRateTable table;
    auto stored = table.getRecord(cardDay, mileType);
    if (!stored) return false;
    auto record = std::make_shared<MileageRecordData>();
    record->start_date_ = stored->startDate_;
    record->end_date_ = stored->endDate_;
    record->mile_type_ = mileType;
    record->mr_id_ = stored->id_;
    record->cost_per_mile_ = rate;
    table.updateRecord(record);
    return true;
}
