#pragma once
#include <cstdint>
#include <string>

#include "reports/ReportCells.h"

// Page totals read back from the printed cells, so a total adds up exactly
// what the page shows. Each cell is read as whole units of its last printed
// digit (tenths of a distance, cents of an amount) and the units are added,
// as the header adds its trips (ShownFigures): a page of rows that cancel out
// totals 0, never a rounding residue printed as "-0.0". Numbers are read with
// a "." decimal point whatever the user's locale, as the cells are always
// written that way.
namespace page_totals {

// The number in a cell text, once every character other than "0123456789."
// is dropped (currency symbol, unit, spaces, thousands commas), in units of
// 10^-decimals ("$ 12.5" with 2 decimals is 1250), rounded half away from
// zero past them; negative when a "-" comes before its first digit; 0 when
// the rest is not a number or is beyond any distance or amount.
std::int64_t cellUnits(const std::string& text, int decimals);

// The sum of the column's cells in those units; a row without a cell in the
// column adds nothing.
std::int64_t columnUnits(const ReportRows& rows, std::int32_t column, int decimals);

}  // namespace page_totals
