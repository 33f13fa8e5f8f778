#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/DataLayoutOrder.h"
#include "reports/ReportExpenseManager.h"
#include "reports/ReportQuery.h"

class ReportRates;

// Builds a report's four parts from its query and serves the walks over them.
// The walk position belongs to this object and restarts with every build, so
// a walk cut short never shifts the next report.
class DataLayoutMerger : public DataLayoutOrder {
public:
    std::shared_ptr<ReportMatrix> getNext() override;
    void generateDataFromDate(const std::shared_ptr<ReportQuery>& query, const std::string& mileageType) override;
    ReportRow getTotalRow(const ReportRows& pageRows) override;
    std::string getTableTitle() override;
    std::vector<double> getMileageRates() override { return mileageRates_; }

    // The distance and deduction sums of the rows' total columns.
    std::vector<double> getMileageSum(const ReportRows& rows, const std::vector<std::int32_t>& columns) const;
    // The amount sum of the one amount column.
    std::vector<double> getExpenseSum(const ReportRows& rows, const std::vector<std::int32_t>& columns) const;

    std::int32_t selectedTableType_ = 0;
    std::vector<std::shared_ptr<ReportMatrix>> rpmArray_;
    std::shared_ptr<ReportExpenseManager> reportExpenseManager_;
    std::shared_ptr<ReportQuery> queryFilter_;

private:
    using Trips = std::vector<std::shared_ptr<TripDataEx>>;
    std::shared_ptr<ReportMatrix> headerBlock(const ReportQuery& query, const Trips& trips, ReportRates& rates);
    std::shared_ptr<ReportMatrix> mileageTable(const ReportQuery& query, const Trips& trips, ReportRates& rates);
    std::shared_ptr<ReportMatrix> expenseTable(const Trips& trips);

    std::size_t position_ = 0;
    std::vector<double> mileageRates_;
};

// The only way the generator obtains its layout object.
class LayoutFactory {
public:
    static std::shared_ptr<DataLayoutOrder> createDataLayoutObject();
};
