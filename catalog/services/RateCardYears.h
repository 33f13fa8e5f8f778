#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "store/LocationRecords.h"

// One entry of the year sheet of the rate screens.
struct RateKeyUserStringMap {
    std::string userString_;  // the year text
    NSDate rateKey_;          // the start date of that year's card
};

// What the rate screens read and write of the yearly rate cards.
namespace RateCardYears {

// The years of the sheet: every year from the first stored card's to the
// current one, each with the start date of the card covering its 1 January; a
// year without a card is listed at its 1 January.
std::vector<RateKeyUserStringMap> initiateRateKeyMap();
// The four-digit year of a card date, read in GMT as the cards are dated.
std::string yearText(NSDate date);
// The day whose card the screens show first: today, as the cards date it.
NSDate today();
// The card whose rates price the card day: the stored card covering it, else the built-in card.
std::shared_ptr<MileageRateCardData> cardFor(NSDate date);
// The card's mileage types by name (Business, Charity, Medical, Personal).
std::vector<std::string> typesOf(const std::shared_ptr<MileageRateCardData>& card);

// Stores the rate typed for one type of the card covering the date. A year
// without a stored card first gets one, from the rates of the card that
// prices it. A text without a digit, or no row of that type, stores nothing.
// Returns whether it stored.
bool updateRate(NSDate date, const std::string& mileType, const std::string& typedText);

enum class AddOutcome { Added, MissingDate, EndBeforeStart, AlreadyCovered };
// Adds a card of the four rates for the period, unless a date is missing, the
// end lies before the start, or a card already covers the start.
AddOutcome addCard(const OptDate& start, const OptDate& end, const std::map<std::string, Decimal>& rates);

}  // namespace RateCardYears
