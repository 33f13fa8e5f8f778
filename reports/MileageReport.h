#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"
#include "reports/ReportRates.h"
#include "store/CatalogRecords.h"
#include "store/TripDataEx.h"

struct ReportQuery;

// Builds the rows of the mileage table in one column set, and the total row
// of a PDF page.
class MileageReport {
public:
    virtual ~MileageReport() = default;
    // Replaces mileageReportArr_ with one row per trip of the query's period and `mileageType`.
    virtual void generateReport(const ReportQuery& query, const FieldAttributes& styles,
                                const std::string& mileageType) = 0;
    // The same from trips already read, one row per trip in their order.
    void generateRows(const std::vector<std::shared_ptr<TripDataEx>>& trips, const FieldAttributes& styles) {
        ReportRates rates;
        generateRows(trips, styles, rates);
    }
    // The same, priced with `rates` (shared with the other parts of one report).
    virtual void generateRows(const std::vector<std::shared_ptr<TripDataEx>>& trips, const FieldAttributes& styles,
                              ReportRates& rates) = 0;
    // `sums`: the distance, then the deduction of one page.
    virtual ReportRow getMileageTotalRow(const std::vector<double>& sums, const FieldAttributes& styles) = 0;

    ReportRows mileageReportArr_;
};

// What the four builders share: they differ only in their optional cells.
class MileageReportRows : public MileageReport {
public:
    void generateReport(const ReportQuery& query, const FieldAttributes& styles,
                        const std::string& mileageType) override;
    using MileageReport::generateRows;
    void generateRows(const std::vector<std::shared_ptr<TripDataEx>>& trips, const FieldAttributes& styles,
                      ReportRates& rates) override;
    ReportRow getMileageTotalRow(const std::vector<double>& sums, const FieldAttributes& styles) override;

protected:
    // The texts between the "To" and the distance cell.
    virtual std::vector<std::string> optionalCells(const TripDataEx& trip) const = 0;
    // The empty cells before the two totals.
    virtual std::size_t blankCellCount() const = 0;
};

// date, from, to, distance, deduction
class BasicReport : public MileageReportRows {
protected:
    std::vector<std::string> optionalCells(const TripDataEx& trip) const override;
    std::size_t blankCellCount() const override { return 3; }
};

// date, from, to, vehicle, distance, deduction
class VehicleReport : public MileageReportRows {
protected:
    std::vector<std::string> optionalCells(const TripDataEx& trip) const override;
    std::size_t blankCellCount() const override { return 4; }
};

// date, from, to, merchants, distance, deduction
class MerchantReport : public MileageReportRows {
public:
    // The names in list order joined by ", "; "" for none.
    static std::string getMerchantStr(const MerchantList& merchants);

protected:
    std::vector<std::string> optionalCells(const TripDataEx& trip) const override;
    std::size_t blankCellCount() const override { return 4; }
};

// date, from, to, vehicle, merchants, distance, deduction
class MerchantVehicleReport : public MileageReportRows {
public:
    static std::string getMerchantStr(const MerchantList& merchants) { return MerchantReport::getMerchantStr(merchants); }

protected:
    std::vector<std::string> optionalCells(const TripDataEx& trip) const override;
    std::size_t blankCellCount() const override { return 5; }
};
