#include "reports/PageTotals.h"

namespace page_totals {

namespace {
// Digits beyond these are no distance or amount (and would overflow the units).
constexpr std::size_t kMostDigits = 15;
}  // namespace

std::int64_t cellUnits(const std::string& text, int decimals) {
    std::string whole, fraction;
    bool negative = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') (point ? fraction : whole) += c;
        else if (c == '.') {
            if (point) return 0;  // "1.2.3" is no number
            point = true;
        }
        // A row of a negative distance or deduction prints "-2.5 mi", "$ -1.40".
        else if (c == '-' && whole.empty() && fraction.empty() && !point) negative = true;
    }
    if (whole.empty() && fraction.empty()) return 0;
    if (whole.size() + static_cast<std::size_t>(decimals) > kMostDigits) return 0;
    std::int64_t units = 0;
    for (char c : whole) units = units * 10 + (c - '0');
    for (int i = 0; i < decimals; ++i)
        units = units * 10 + (static_cast<std::size_t>(i) < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5') ++units;
    return negative ? -units : units;
}

std::int64_t columnUnits(const ReportRows& rows, std::int32_t column, int decimals) {
    std::int64_t sum = 0;
    for (const auto& row : rows) {
        if (column < 0 || static_cast<std::size_t>(column) >= row.size() || !row[column]) continue;
        sum += cellUnits(row[column]->data_, decimals);
    }
    return sum;
}

}  // namespace page_totals
