#pragma once
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/ui/NSRange.h"

// The rules of a money field that shows the user's currency symbol before the
// number ("$ 12.34"): amounts of expenses and the rates of the rate cards.
class CurrencyAmountText {
public:
    // A field allowing `maxDecimals` digits after the point.
    explicit CurrencyAmountText(int maxDecimals) : maxDecimals_(maxDecimals) {}

    // "%@ %0.2f" (or "%0.3f" with three decimals) of the symbol and the number;
    // no number reads as 0.
    std::string text(const OptDecimal& amount) const;
    // The text a field starts editing with: an empty text, or one that lost
    // its symbol (the "0.00" a field falls back to), becomes the symbol and a
    // blank; "%@ 0.00" (or "%@ 0.000") becomes "%@ " so the user types at once.
    std::string textAtBeginEditing(const std::string& text) const;
    // Whether the edit may go in: the text keeps its symbol (and the blank
    // after it, once it has one), holds at most one point and no more
    // decimals than allowed.
    bool acceptsChange(const std::string& text, NSRange range, const std::string& replacement) const;
    // The number in the text, read straight into a decimal (no rounding
    // through a binary float): the first run of digits and points, a trailing
    // point dropped. Nothing when the text holds no digit.
    static OptDecimal amountFromText(const std::string& text);
    // After editing ends, a text shorter than two characters (the symbol alone)
    // shows "0.00".
    static std::string textAtEndEditing(const std::string& text);

private:
    int maxDecimals_;
};
