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
    // The "CurrencySymbol" of the user's currency setting; empty when the
    // currency has no record or its record no symbol.
    static std::string currentCurrencySymbol();

private:
    ZVCurrencyList();
    std::vector<std::shared_ptr<const CurrencyRecord>> records_;
};
