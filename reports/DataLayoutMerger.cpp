/*
 * Builds a report as a list of header block, mileage table, expense table and end marker, and
 * hands the parts out through getNext. generateDataFromDate comes first, reading the trips and
 * sharing one ReportRates between the header and the mileage table. getNext records the index of
 * the part it returns in selectedTableType_, and getTableTitle and getTotalRow answer for that
 * part, so they belong after the getNext call for their table.
 */
#include "reports/DataLayoutMerger.h"

#include <set>

#include "platform/foundation/StringFormat.h"
#include "reports/LayoutWrapper.h"
#include "reports/PageTotals.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDataCreator.h"
#include "reports/ReportFormats.h"
#include "reports/ReportRates.h"
#include "reports/ShownFigures.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"

namespace {
std::string dayText(OptDate date) { return date ? ZVDateTimeUtils::stringFromDate(*date) : ""; }
}  // namespace

// The new object holds no parts: getNext returns null until generateDataFromDate has run.
std::shared_ptr<DataLayoutOrder> LayoutFactory::createDataLayoutObject() { return std::make_shared<DataLayoutMerger>(); }

void DataLayoutMerger::generateDataFromDate(const std::shared_ptr<ReportQuery>& query, const std::string& mileageType) {
    // A null query is replaced by a default one. The member keeps it alive for the reference below
    // and for getTotalRow, which needs its options later.
    queryFilter_ = query ? query : std::make_shared<ReportQuery>();
    reportExpenseManager_ = std::make_shared<ReportExpenseManager>();
    // The object is reused from report to report, so parts, rates and walk position of the last
    // one must go before new parts are added.
    rpmArray_.clear();
    mileageRates_.clear();
    position_ = 0;
    selectedTableType_ = 0;
    // The trips are read once for the whole report; the header totals the
    // query's own type, which the tables share unless a caller asks otherwise.
    const ReportQuery& q = *queryFilter_;
    auto trips = ReportDataCreator().get(q.fromDate_, q.toDate_, mileageType);
    auto headerTrips = q.mileType_ == mileageType ? trips : ReportDataCreator().get(q.fromDate_, q.toDate_, q.mileType_);
    // The header's totals and the table price the same days: each day's rate
    // card is looked up once for the report.
    ReportRates rates;
    rpmArray_.push_back(headerBlock(q, headerTrips, rates));
    rpmArray_.push_back(mileageTable(q, trips, rates));
    rpmArray_.push_back(expenseTable(trips));
    // The marker carries no data; a walk recognises it by its type alone.
    auto end = std::make_shared<ReportMatrix>();
    end->reportType_ = ReportMatrix::kEnd;
    rpmArray_.push_back(end);
}

std::shared_ptr<ReportMatrix> DataLayoutMerger::headerBlock(const ReportQuery& query, const Trips& trips,
                                                           ReportRates& rates) {
    LayoutWrapper wrapper;
    // The heading comes first because it fills the titles that the next call counts. In the other
    // order the style list would be empty and the loop below would add no lines.
    ReportRow keys = wrapper.getHeaderLayoutHeading();
    FieldAttributes styles = wrapper.getHeaderFieldAttrArr();

    // The totals are the sums of what the trips' rows show, each trip priced
    // on its own day's card: a header never contradicts its table.
    ShownFigures totals;
    for (const auto& trip : trips) {
        // Each trip must carry its tData_; a missing distance is allowed for and counts as 0
        // metres.
        const TripData& data = *trip->tData_;
        totals += ShownFigures::ofTrip(data.meters_ ? data.meters_->doubleValue() : 0, data.mileageRate_,
                                       data.startDate_, rates);
    }
    // Values meet their keys by position, so this order must follow the titles in
    // MileageHeaderLayout::initDataSizes: index 3 is "Deductions:" and takes the amount.
    std::vector<std::string> values = {
        ZVDateTimeUtils::stringFromDate(NSDate::date()),
        query.emp_name_,
        stringWithFormat("%@ to %@", dayText(query.fromDate_), dayText(query.toDate_)),
        report_format::amount(report_format::currencySymbol(), totals.deduction()),
        stringWithFormat("%0.2f %@", totals.distance(), ZVMetricConvertor::unitText()),
        query.mileType_,
    };
    HeaderLines lines;
    // Stops at the shortest of the three lists, so a key without a value or style is dropped.
    for (std::size_t i = 0; i < keys.size() && i < styles.size() && i < values.size(); ++i)
        lines.push_back(std::make_shared<DataSizeTuple>(DataSizeTuple{keys[i], makeCell(values[i], styles[i])}));
    auto matrix = std::make_shared<ReportMatrix>();
    matrix->reportType_ = ReportMatrix::kKeyValue;
    matrix->dataMatrix_ = std::move(lines);
    return matrix;
}

std::shared_ptr<ReportMatrix> DataLayoutMerger::mileageTable(const ReportQuery& query, const Trips& trips,
                                                            ReportRates& rates) {
    LayoutWrapper wrapper;
    // The heading call selects the columns for the options and must precede
    // getMileageFieldAttrArr. Its result becomes the first row of the table.
    ReportRows rows{wrapper.getMileageTableLayoutHeading(query.reportOptionsArr_)};
    FieldAttributes styles = wrapper.getMileageFieldAttrArr();
    auto builder = ReportBuilder::forOptions(query.reportOptionsArr_);
    builder->generateRows(trips, styles, rates);
    // The set sorts the rates and drops repeats: trips priced at 0.70, 0.67 and 0.70 leave 0.67
    // and 0.70, the lowest-first order that getMileageRates promises.
    std::set<double> priced;
    for (const auto& trip : trips) priced.insert(rates.rate(trip->tData_->mileageRate_, trip->tData_->startDate_));
    if (priced.empty()) {
        // No row to price: the rate of the report's type (Business when it
        // holds every type) on its first day.
        const bool everyType = query.mileType_.empty() || query.mileType_ == "All";
        priced.insert(rates.rate(everyType ? "Business" : query.mileType_, query.fromDate_));
    }
    mileageRates_.assign(priced.begin(), priced.end());
    // generateRows has left its rows in the builder; they follow the heading.
    rows.insert(rows.end(), builder->mileageReportArr_.begin(), builder->mileageReportArr_.end());
    auto matrix = std::make_shared<ReportMatrix>();
    matrix->reportType_ = ReportMatrix::kTable;
    matrix->dataMatrix_ = std::move(rows);
    return matrix;
}

std::shared_ptr<ReportMatrix> DataLayoutMerger::expenseTable(const Trips& trips) {
    LayoutWrapper wrapper;
    ReportRows rows{wrapper.getExpenseTableLayoutHeading()};
    FieldAttributes styles = wrapper.getExpenseFieldAttrArr();
    // Uses the same trips as the mileage table, and the manager made for this build, which
    // getTotalRow uses again.
    ReportRows expenses = reportExpenseManager_->getExpenseDataArr(trips, styles);
    rows.insert(rows.end(), expenses.begin(), expenses.end());
    auto matrix = std::make_shared<ReportMatrix>();
    matrix->reportType_ = ReportMatrix::kTable;
    matrix->dataMatrix_ = std::move(rows);
    return matrix;
}

std::shared_ptr<ReportMatrix> DataLayoutMerger::getNext() {
    if (rpmArray_.empty()) return nullptr;
    // The position wraps round: with four parts, a position of 4 after the end marker gives index
    // 0, the header. The remainder needs a list that isn't empty, hence the check above.
    std::size_t index = position_ % rpmArray_.size();
    selectedTableType_ = static_cast<std::int32_t>(index);
    position_ = index + 1;
    return rpmArray_[index];
}

// Every index but 1 gives the expense title, the header's 0 included, so the answer means
// something just while a table is the current part.
std::string DataLayoutMerger::getTableTitle() { return selectedTableType_ == 1 ? "Mileage Log" : "Expense Log"; }

ReportRow DataLayoutMerger::getTotalRow(const ReportRows& pageRows) {
    LayoutWrapper wrapper;
    if (selectedTableType_ == 1) {
        // The two branches yield a temporary copy of the options, which the reference keeps alive
        // to the end of the block.
        const auto& options = queryFilter_ ? queryFilter_->reportOptionsArr_ : std::vector<std::shared_ptr<ReportOptionData>>{};
        // Called for its effect, not its result: a new wrapper has no columns chosen yet, and the
        // styles and total columns below depend on that choice.
        wrapper.getMileageTableLayoutHeading(options);
        FieldAttributes styles = wrapper.getMileageFieldAttrArr();
        auto sums = getMileageSum(pageRows, wrapper.getMileagePageTotalColumnsArr());
        return ReportBuilder::forOptions(options)->getMileageTotalRow(sums, styles);
    }
    wrapper.getExpenseTableLayoutHeading();
    FieldAttributes styles = wrapper.getExpenseFieldAttrArr();
    auto sums = getExpenseSum(pageRows, wrapper.getExpensePageTotalColumnsArr());
    // Lets a total row be made even before a report was built.
    auto manager = reportExpenseManager_ ? reportExpenseManager_ : std::make_shared<ReportExpenseManager>();
    return manager->getExpenseTotalRow(sums, styles);
}

std::vector<double> DataLayoutMerger::getMileageSum(const ReportRows& rows,
                                                    const std::vector<std::int32_t>& columns) const {
    ShownFigures page;
    // The first column listed is the distance and the second the deduction. Sums are gathered from
    // this page's rows, not from the trips, and a column that isn't listed leaves its sum at the
    // initial value.
    if (columns.size() > 0) page.tenths = page_totals::columnUnits(rows, columns[0], ShownFigures::kDistanceDecimals);
    if (columns.size() > 1) page.cents = page_totals::columnUnits(rows, columns[1], ShownFigures::kDeductionDecimals);
    return {page.distance(), page.deduction()};
}

std::vector<double> DataLayoutMerger::getExpenseSum(const ReportRows& rows,
                                                    const std::vector<std::int32_t>& columns) const {
    ShownFigures page;
    // Expense amounts borrow the cents of ShownFigures, so they come back through deduction().
    if (!columns.empty()) page.cents = page_totals::columnUnits(rows, columns[0], ShownFigures::kDeductionDecimals);
    return {page.deduction()};
}
