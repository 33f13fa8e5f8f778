#pragma once
#include <string>

// The texts every report part prints numbers with.
namespace report_format {

// The symbol of the currency setting; "" for a code the currency list lacks.
std::string currencySymbol();
// "%@ %0.2f": symbol, amount.
std::string amount(const std::string& symbol, double value);
// "%0.1f %@": distance in the display unit, the unit setting.
std::string distance(double displayDistance);

}  // namespace report_format
