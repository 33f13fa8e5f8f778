#include "app/replay/TripListing.h"

#include "platform/foundation/TerminalText.h"
#include "platform/foundation/StringFormat.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "tracking/rates/TripDistanceCalculator.h"

namespace {
std::string dateText(const OptDate& date) {
    return date ? ZVDateTimeUtils::stringFromDateWithTime(*date) : std::string("-");
}

// Joins name and address before escaping, so both are covered: "Office" with "1 Main St" gives
// "Office (1 Main St)". An address equal to the name is shown once, and one without a name stands
// without parentheses. "-" means no place at all, "(no address)" a place with both texts empty.
std::string placeText(const std::shared_ptr<PlaceData>& place) {
    if (!place) return "-";
    std::string text = place->name_;
    if (!place->address_.empty() && place->address_ != place->name_)
        text += text.empty() ? place->address_ : " (" + place->address_ + ")";
    return text.empty() ? "(no address)" : TerminalText::escaped(text);
}

}  // namespace

namespace TripListing {
std::string describe(const TripDataEx& trip) {
    const auto& data = trip.tData_;
    if (!data) return "Trip without data\n";
    const double meters = data->meters_ ? data->meters_->doubleValue() : 0;
    // The calculator takes a shared pointer and only a reference is at hand, hence the copy. No
    // summary counts as a deduction of zero.
    const auto summary = TripDistanceCalculator::calculate(std::make_shared<TripDataEx>(trip));
    const double deduction = summary ? summary->deductions_ : 0;
    // Every text of a stored trip may come from a restored backup: escaped.
    using TerminalText::escaped;
    std::string text = stringWithFormat("Trip %s (%s, %s)\n", escaped(data->t_id_).c_str(),
                                        escaped(data->trip_type_).c_str(), escaped(data->statusType_).c_str());
    text += "  Start:     " + dateText(data->startDate_) + "  " + placeText(trip.originPlaceData_) + "\n";
    text += "  End:       " + dateText(data->endDate_) + "  " + placeText(trip.destinationPlaceData_) + "\n";
    text += stringWithFormat("  Distance:  %0.1f %s\n", ZVMetricConvertor::getMetersConverted(meters),
                             ZVMetricConvertor::unitText().c_str());
    // The purpose appears only when there is one: "Business, purpose Client visit", otherwise just
    // "Business".
    text += "  Type:      " + escaped(data->mileageRate_) +
            (data->tripName_.empty() ? "" : ", purpose " + escaped(data->tripName_)) + "\n";
    text += stringWithFormat("  Deduction: %s %0.2f\n", ZVCurrencyList::currentCurrencySymbol().c_str(), deduction);
    return text;
}

void print(const std::vector<std::shared_ptr<TripDataEx>>& trips, std::FILE* out) {
    if (trips.empty()) std::fputs("No trips.\n", out);
    for (const auto& trip : trips)
        if (trip) std::fputs(describe(*trip).c_str(), out);
}
}  // namespace TripListing
