/*
 * Picks the class that builds a report's rows. The builder's calls only set flags, and build
 * passes them to createObject, which maps them to one of four classes; forOptions runs that chain
 * for a query's options.
 */
#include "reports/ReportBuilder.h"

#include "reports/ReportQuery.h"

std::shared_ptr<MileageReport> ReportCreator::createObject(const ReportOptions& options) {
    // The pair is tested first, because a report with both flags would also pass the merchant test
    // below and lose its vehicle columns.
    if (options.isBasic_ && options.isMerchant_ && options.isVehicle_) return std::make_shared<MerchantVehicleReport>();
    if (options.isBasic_ && options.isMerchant_) return std::make_shared<MerchantReport>();
    if (options.isBasic_ && options.isVehicle_) return std::make_shared<VehicleReport>();
    return std::make_shared<BasicReport>();
}

// createObject ignores the other two flags unless this one is set.
ReportBuilder::ReportBuilder() { options_.isBasic_ = true; }

ReportBuilder& ReportBuilder::vehicle() {
    options_.isVehicle_ = true;
    return *this;
}

ReportBuilder& ReportBuilder::merchant() {
    options_.isMerchant_ = true;
    return *this;
}

std::shared_ptr<MileageReport> ReportBuilder::build() const { return ReportCreator::createObject(options_); }

std::shared_ptr<MileageReport> ReportBuilder::forOptions(const std::vector<std::shared_ptr<ReportOptionData>>& options) {
    switch (columnSetFor(options)) {
        case ReportColumnSet::Both: return ReportBuilder().merchant().vehicle().build();
        case ReportColumnSet::Vehicle: return ReportBuilder().vehicle().build();
        case ReportColumnSet::Merchant: return ReportBuilder().merchant().build();
        case ReportColumnSet::NoOption: break;
    }
    return ReportBuilder().build();
}
