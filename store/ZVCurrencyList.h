#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// One supported currency: "CurrencyName", "CurrencySymbol", "CurrencyCode" and "LocaleId".
using CurrencyRecord = std::map<std::string, std::string>;

// The currencies the user can choose among, US Dollar first and the others by
// name. Made once on first use and kept for the life of the process.
class ZVCurrencyList {
public:
    static ZVCurrencyList& sharedManager();

    const std::vector<std::shared_ptr<const CurrencyRecord>>& currencyArr_() const { return records_; }
    // The first record whose "CurrencyCode" equals the code, or nullptr.
    std::shared_ptr<const CurrencyRecord> getCurrencyRecForCode(const std::string& code) const;
    // The record of the user's currency setting; the settings read turns a
    // stored code that is none of the list's (a restored or hand-edited
    // setting) into the US Dollar, so every amount still shows a symbol.
    static std::shared_ptr<const CurrencyRecord> currentCurrencyRecord();
    // The "CurrencySymbol" of that record.
    static std::string currentCurrencySymbol();

private:
    ZVCurrencyList();
    std::vector<std::shared_ptr<const CurrencyRecord>> records_;
};
