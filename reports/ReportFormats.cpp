/*
 * Prints numbers with fixed decimals: 12.5 with "$" becomes "$ 12.50". distance adds the unit's
 * text but converts nothing, so its value must already be in that unit.
 */
#include "reports/ReportFormats.h"

#include "platform/foundation/StringFormat.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVMetricConvertor.h"

namespace report_format {

std::string currencySymbol() { return ZVCurrencyList::currentCurrencySymbol(); }

std::string amount(const std::string& symbol, double value) { return stringWithFormat("%@ %0.2f", symbol, value); }

std::string distance(double displayDistance) {
    return stringWithFormat("%0.1f %@", displayDistance, ZVMetricConvertor::unitText());
}

}  // namespace report_format
