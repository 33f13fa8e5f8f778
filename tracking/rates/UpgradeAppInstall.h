#pragma once
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "tracking/rates/MileageRateCards.h"

// Install and version-change steps that fill the catalogues.
class UpgradeAppInstall {
public:
    // Stores each default expense category whose name is not stored yet.
    static void setCategory();
    // Stores each yearly rate card, 2014 to 2023, that no stored card covers yet.
    static void setMileageRateCard();
    // Sets the rates of today's card that are still as seeded to the current
    // rates. A rate the person entered, and a card the person made, stay as
    // they are; nothing when no seeded card covers today.
    static void updateMileageRateCard();
    // The same with the given rates.
    static void updateMileageRateCard(const MileageRateCards::YearRates& rates);
    // Sets one rate (decimal text) of the card covering the date's day. Text
    // that is not a number, or a date no card covers, changes nothing.
    static void updateMileageRecord(NSDate date, const std::string& mileageAmount, const std::string& purpose);
    // Sets the rate of one type on the card of a card day (midnight GMT, as
    // the cards are dated). False when no row of that type covers the day.
    static bool setCardRate(NSDate cardDay, const Decimal& rate, const std::string& mileType);
};
