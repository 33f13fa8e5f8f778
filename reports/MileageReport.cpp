/*
 * Turns trips into the mileage table's rows, and a page's sums into its total row. generateRows
 * fixes the order of the cells: date, origin, destination, the optional cells, distance,
 * deduction. The report classes differ in what optionalCells returns, and blankCellCount has to
 * equal the number of cells before the distance, or the totals land in the wrong columns. The
 * finished rows wait in mileageReportArr_ for the caller.
 */
#include "reports/MileageReport.h"

#include "platform/foundation/StringFormat.h"
#include "reports/ReportDataCreator.h"
#include "reports/ReportDays.h"
#include "reports/ReportFormats.h"
#include "reports/ReportRates.h"
#include "reports/ReportQuery.h"
#include "reports/ShownFigures.h"
#include "reports/TableLayoutStyles.h"
#include "store/logging/FileLogger.h"

namespace {

// A style list shorter than the row gives the missing cells a plain style
// rather than failing.
std::shared_ptr<FieldAttribute> styleAt(const FieldAttributes& styles, std::size_t k) {
    // A null entry within the list gets the plain style too.
    if (k < styles.size() && styles[k]) return styles[k];
    return table_layout::plainStyle(90, 30);
}

// A missing place gives an empty text rather than no cell, so the later columns keep their
// positions.
std::string addressOf(const std::shared_ptr<PlaceData>& place) { return place ? place->address_ : ""; }

std::string vehicleName(const TripDataEx& trip) { return trip.vehicleData_ ? trip.vehicleData_->name_ : ""; }

}  // namespace

void MileageReportRows::generateReport(const ReportQuery& query, const FieldAttributes& styles,
                                       const std::string& mileageType) {
    // Reads the trips itself, whereas DataLayoutMerger passes trips it has already read straight
    // to generateRows.
    generateRows(ReportDataCreator().get(query.fromDate_, query.toDate_, mileageType), styles);
}

void MileageReportRows::generateRows(const std::vector<std::shared_ptr<TripDataEx>>& trips,
                                     const FieldAttributes& styles, ReportRates& rates) {
    std::string symbol = report_format::currencySymbol();
    ReportDays days;
    // Rows gather in a local list and replace the member at the end, so a repeated call doesn't
    // append to earlier rows.
    ReportRows rows;
    for (const auto& ex : trips) {
        const TripData& trip = *ex->tData_;
        double meters = trip.meters_ ? trip.meters_->doubleValue() : 0;
        std::vector<std::string> texts;
        texts.push_back(trip.startDate_ ? days.dayText(*trip.startDate_) : "");
        texts.push_back(addressOf(ex->originPlaceData_));
        texts.push_back(addressOf(ex->destinationPlaceData_));
        // These cells push the figures to the right: with one vehicle cell the distance is at
        // index 4 and the deduction at 5, and styles are matched by the same index.
        for (auto& text : optionalCells(*ex)) texts.push_back(std::move(text));
        // The header totals call ofTrip with the same values, so both price a trip alike.
        const auto figures = ShownFigures::ofTrip(meters, trip.mileageRate_, trip.startDate_, rates);
        texts.push_back(report_format::distance(figures.distance()));
        texts.push_back(report_format::amount(symbol, figures.deduction()));

        ReportRow row;
        for (std::size_t k = 0; k < texts.size(); ++k) row.push_back(makeCell(std::move(texts[k]), styleAt(styles, k)));
        rows.push_back(std::move(row));
    }
    mileageReportArr_ = std::move(rows);
}

ReportRow MileageReportRows::getMileageTotalRow(const std::vector<double>& sums, const FieldAttributes& styles) {
    std::size_t n = blankCellCount();
    ReportRow row;
    // The blanks fill indexes 0 to n - 1, which puts the distance at n and the deduction at n + 1,
    // under the figures of the rows above.
    for (std::size_t k = 0; k < n; ++k) row.push_back(makeCell("", styleAt(styles, k), true));
    // A sum that wasn't supplied is shown as 0.
    double distance = sums.size() > 0 ? sums[0] : 0;
    double deduction = sums.size() > 1 ? sums[1] : 0;
    row.push_back(makeCell(report_format::distance(distance), styleAt(styles, n), true));
    row.push_back(makeCell(report_format::amount(report_format::currencySymbol(), deduction), styleAt(styles, n + 1), true));
    return row;
}

std::vector<std::string> BasicReport::optionalCells(const TripDataEx&) const { return {}; }

std::vector<std::string> VehicleReport::optionalCells(const TripDataEx& trip) const { return {vehicleName(trip)}; }

std::vector<std::string> MerchantReport::optionalCells(const TripDataEx& trip) const {
    return {getMerchantStr(trip.merchantDataList_)};
}

std::vector<std::string> MerchantVehicleReport::optionalCells(const TripDataEx& trip) const {
    // The vehicle comes before the merchants, and each cell takes its style from that position.
    return {vehicleName(trip), getMerchantStr(trip.merchantDataList_)};
}

std::string MerchantReport::getMerchantStr(const MerchantList& merchants) {
    std::string text;
    bool first = true;
    for (std::size_t i = 0; i < merchants.size(); ++i) {
        if (!merchants[i]) {
            // An unreadable entry counts as absent; the row is still built.
            FileLogger::instance().writeToTextFileWithText(
                i == 0 ? stringWithFormat("MerchantReport - md Exception %@", "no merchant")
                       : stringWithFormat("CellForRowAtIndexPath -> mData - Exception %@", "no merchant"));
            continue;
        }
        // The flag follows the names written, not the index: a null entry followed by "A" and "B"
        // gives "A, B" without a leading comma.
        if (!first) text += ", ";
        text += merchants[i]->name_;
        first = false;
    }
    return text;
}
