#include "reports/ReportFormats.h"

#include "platform/foundation/StringFormat.h"
#include "store/AppSettingManager.h"
#include "store/ZVCurrencyList.h"

namespace report_format {

std::string currencySymbol() { return ZVCurrencyList::currentCurrencySymbol(); }

std::string amount(const std::string& symbol, double value) { return stringWithFormat("%@ %0.2f", symbol, value); }

std::string distance(double displayDistance) {
    return stringWithFormat("%0.1f %@", displayDistance, AppSettingManager::appUnitStringIs());
}

}  // namespace report_format
