#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "reports/ReportCells.h"

// Page totals read back from the printed cells, so a total adds up exactly
// what the page shows. Numbers are read with a "." decimal point whatever the
// user's locale, as the cells are always written that way.
namespace page_totals {

// The number in a cell text once every character other than "0123456789." is
// dropped (currency symbol, unit, spaces), negative when a "-" comes before
// its first digit; 0 when the rest is not a number.
double cellValue(const std::string& text);

// One sum per column; a row without a cell in a column adds nothing to it.
std::vector<double> columnSums(const ReportRows& rows, const std::vector<std::int32_t>& columns);

}  // namespace page_totals
