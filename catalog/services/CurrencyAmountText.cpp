/*
 * Turns amounts into field text and back while the user types. text fills the field,
 * textAtBeginEditing readies it, acceptsChange judges an edit, textAtEndEditing tidies what is
 * left and amountFromText reads the number. The fallback "0.00" carries no symbol, which is how
 * textAtBeginEditing recognises it and starts afresh.
 */
#include "catalog/services/CurrencyAmountText.h"

#include "platform/foundation/StringFormat.h"
#include "platform/ui/UTF16Text.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/ZVCurrencyList.h"

std::string CurrencyAmountText::text(const OptDecimal& amount) const {
    const double value = amount ? amount->doubleValue() : 0.0;
    // Any limit other than 3 shows two decimals.
    const std::string format = maxDecimals_ == 3 ? "%@ %0.3f" : "%@ %0.2f";
    return stringWithFormat(format, ZVCurrencyList::currentCurrencySymbol(), value);
}

std::string CurrencyAmountText::textAtBeginEditing(const std::string& text) const {
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    // Must match the zero that text writes, or the user would have to delete it first.
    const std::string zero = maxDecimals_ == 3 ? " 0.000" : " 0.00";
    if (text.empty()) return symbol;
    if (text == symbol + zero || !text.starts_with(symbol)) return symbol + " ";
    return text;
}

bool CurrencyAmountText::acceptsChange(const std::string& text, NSRange range, const std::string& replacement) const {
    if (!ZVStringUtils::keepCurrencySymPrefixed(text, range, replacement)) return false;
    const std::string result = UTF16Text::replacing(text, range, replacement);
    // The blank after the symbol is the prefix's as much as the symbol: a
    // caret beside it must not take it away ("$ 12" never becomes "$12").
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    if (!symbol.empty() && text.starts_with(symbol + " ") && !result.starts_with(symbol + " ")) return false;
    const auto point = result.find('.');
    if (point == std::string::npos) return true;
    if (result.find('.', point + 1) != std::string::npos) return false;
    // Counts what follows the point: "$ 12.345" has 3 decimals, so a limit of 2 refuses it.
    return static_cast<int>(result.size() - point - 1) <= maxDecimals_;
}

OptDecimal CurrencyAmountText::amountFromText(const std::string& text) {
    auto run = ZVStringUtils::getStringNumberFromString(text);
    if (!run) return std::nullopt;
    std::string number = *run;
    // "12." and "1.2.3" read as far as they are a number: 12 and 1.2.
    if (auto second = number.find('.', number.find('.') + 1); second != std::string::npos) number.resize(second);
    // A run "1..2" is cut to "1." above and becomes "1" here.
    if (!number.empty() && number.back() == '.') number.pop_back();
    if (number.empty() || number == ".") return std::nullopt;
    if (number.front() == '.') number.insert(number.begin(), '0');
    return Decimal::fromString(number);
}

// Counts UTF-16 units, not bytes: "€" is one unit but three bytes in UTF-8.
std::string CurrencyAmountText::textAtEndEditing(const std::string& text) {
    return UTF16Text::length(text) < 2 ? "0.00" : text;
}
