#include "reports/ReportFormats.h"

#include "platform/foundation/StringFormat.h"
#include "store/AppSettingManager.h"
#include "store/ZVCurrencyList.h"

namespace report_format {

std::string currencySymbol() {
    auto record = ZVCurrencyList::sharedManager().getCurrencyRecForCode(AppSettingManager::getCurrecy());
    if (!record) return "";
    auto symbol = record->find("CurrencySymbol");
    return symbol == record->end() ? "" : symbol->second;
}

std::string amount(const std::string& symbol, double value) { return stringWithFormat("%@ %0.2f", symbol, value); }

std::string distance(double displayDistance) {
    return stringWithFormat("%0.1f %@", displayDistance, AppSettingManager::appUnitStringIs());
}

}  // namespace report_format
