/*
 * Builds the fixed list of currencies once and answers lookups by code from it. The current symbol
 * is found by taking the code from the settings, searching the list for its record and reading the
 * symbol there. The list does not change after construction; the symbol alone is cached, per
 * thread.
 */
#include "store/ZVCurrencyList.h"

#include <algorithm>

#include "platform/foundation/SettingsChangeCount.h"
#include "store/AppSettingManager.h"

namespace {
std::shared_ptr<const CurrencyRecord> record(const char* name, const char* symbol, const char* code,
                                             const char* localeId) {
    return std::make_shared<const CurrencyRecord>(CurrencyRecord{
        {"CurrencyName", name}, {"CurrencySymbol", symbol}, {"CurrencyCode", code}, {"LocaleId", localeId}});
}
}  // namespace

ZVCurrencyList& ZVCurrencyList::sharedManager() {
    static ZVCurrencyList list;
    return list;
}

ZVCurrencyList::ZVCurrencyList() {
    std::vector<std::shared_ptr<const CurrencyRecord>> others{
        record("Canadian Dollar", "$", "CAD", "en_CA"),
        record("Euro", "\u20AC", "EUR", "de_DE"),
    };
    // Only the other currencies are sorted; US Dollar goes in ahead of them afterwards, so its
    // name plays no part in the order.
    std::stable_sort(others.begin(), others.end(),
                     [](const auto& a, const auto& b) { return a->at("CurrencyName") < b->at("CurrencyName"); });
    records_.push_back(record("US Dollar", "$", "USD", "en_US"));
    records_.insert(records_.end(), others.begin(), others.end());
}

std::shared_ptr<const CurrencyRecord> ZVCurrencyList::getCurrencyRecForCode(const std::string& code) const {
    // The match is exact, so "usd" does not find the "USD" record.
    auto found = std::find_if(records_.begin(), records_.end(),
                              [&](const auto& rec) { return rec->at("CurrencyCode") == code; });
    return found == records_.end() ? nullptr : *found;
}

std::shared_ptr<const CurrencyRecord> ZVCurrencyList::currentCurrencyRecord() {
    // The settings read answers only codes of this list (an unknown one reads as "USD").
    return sharedManager().getCurrencyRecForCode(AppSettingManager::getCurrecy());
}

std::string ZVCurrencyList::currentCurrencySymbol() {
    // Shown beside every amount: kept per thread until the settings change.
    thread_local KeptWhileSettingsStay<std::string> kept;
    return kept.get([] {
        // The record is used without a null check, which holds only while each code the settings
        // read can answer has a record in this list.
        auto record = currentCurrencyRecord();
        auto symbol = record->find("CurrencySymbol");
        return symbol == record->end() ? std::string() : symbol->second;
    });
}
