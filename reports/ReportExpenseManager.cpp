/*
 * Turns the expenses of trips into table rows and a page's sum into its total row. The query
 * overload only fetches the trips and passes them on, so both give the same rows. Cells point to
 * the styles of the caller's list instead of copies, so a change to a style shows in every cell
 * that uses it.
 */
#include "reports/ReportExpenseManager.h"

#include "reports/ReportDataCreator.h"
#include "reports/ReportDays.h"
#include "reports/ReportFormats.h"
#include "reports/ReportQuery.h"
#include "reports/TableLayoutStyles.h"

namespace {
std::shared_ptr<FieldAttribute> styleAt(const FieldAttributes& styles, std::size_t k) {
    // A short list or a null entry still yields a usable style, so callers of styleAt need no null
    // check.
    if (k < styles.size() && styles[k]) return styles[k];
    return table_layout::plainStyle(90, 30);
}
}  // namespace

ReportRows ReportExpenseManager::getExpenseDataArr(const ReportQuery& query, const FieldAttributes& styles,
                                                   const std::string& mileageType) {
    return getExpenseDataArr(ReportDataCreator().get(query.fromDate_, query.toDate_, mileageType), styles);
}

ReportRows ReportExpenseManager::getExpenseDataArr(const std::vector<std::shared_ptr<TripDataEx>>& trips,
                                                   const FieldAttributes& styles) {
    std::string symbol = report_format::currencySymbol();
    // Kept for the whole run, so expenses of one day share one formatted text across trips.
    ReportDays days;
    ReportRows rows;
    for (const auto& ex : trips) {
        // Null expenses are skipped, but each trip and its tData_ must be set. A trip without
        // expenses adds no row.
        for (const auto& expense : ex->expenseDataList_) {
            if (!expense) continue;
            // Amounts are printed from their single-precision value.
            double amount = expense->amount_ ? static_cast<double>(expense->amount_->floatValue()) : 0;
            rows.push_back({
                makeCell(ex->tData_->mileageRate_, styleAt(styles, 0)),
                makeCell(expense->date_ ? days.dayText(*expense->date_) : "", styleAt(styles, 1)),
                makeCell(expense->categoryName_, styleAt(styles, 2)),
                makeCell(report_format::amount(symbol, amount), styleAt(styles, 3)),
            });
        }
    }
    return rows;
}

ReportRow ReportExpenseManager::getExpenseTotalRow(const std::vector<double>& sums, const FieldAttributes& styles) {
    auto totalStyle = styleAt(styles, 2);
    // This changes the style object itself, so an expense row sharing it would have its category
    // right aligned too.
    totalStyle->alignment_ = NSTextAlignment::Right;
    // Only the first sum is printed; an empty list prints as 0.00.
    double total = sums.empty() ? 0 : sums[0];
    // The flags on the first two cells are what rule the row above and below.
    return {
        makeCell("", styleAt(styles, 0), true),
        makeCell("", styleAt(styles, 1), true),
        makeCell("Total: ", totalStyle, true),
        makeCell(report_format::amount(report_format::currencySymbol(), total), styleAt(styles, 3), true),
    };
}
