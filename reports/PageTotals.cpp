#include "reports/PageTotals.h"

#include <charconv>

namespace page_totals {

double cellValue(const std::string& text) {
    std::string digits;
    bool negative = false;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
        // A row of a negative distance or deduction prints "-2.5 mi", "$ -1.40".
        else if (c == '-' && digits.empty()) negative = true;
    }
    if (digits.empty()) return 0;
    double value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return negative ? -value : value;
}

std::vector<double> columnSums(const ReportRows& rows, const std::vector<std::int32_t>& columns) {
    std::vector<double> sums(columns.size(), 0.0);
    for (const auto& row : rows) {
        for (std::size_t j = 0; j < columns.size(); ++j) {
            auto column = columns[j];
            if (column < 0 || static_cast<std::size_t>(column) >= row.size() || !row[column]) continue;
            sums[j] += cellValue(row[column]->data_);
        }
    }
    return sums;
}

}  // namespace page_totals
