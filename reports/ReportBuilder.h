#pragma once
#include <memory>
#include <vector>

#include "reports/MileageReport.h"
#include "reports/ReportOptionData.h"

struct ReportOptions {
    bool isBasic_ = false;
    bool isMerchant_ = false;
    bool isVehicle_ = false;
};

// Makes the row builder of a column set.
class ReportCreator {
public:
    static std::shared_ptr<MileageReport> createObject(const ReportOptions& options);
};

// Chooses the row builder step by step: vehicle() and merchant() add their
// columns, build() makes it.
class ReportBuilder {
public:
    ReportBuilder();
    ReportBuilder& vehicle();
    ReportBuilder& merchant();
    std::shared_ptr<MileageReport> build() const;

    // The builder the query's options choose (index 0 vehicle, 1 merchants).
    static std::shared_ptr<MileageReport> forOptions(const std::vector<std::shared_ptr<ReportOptionData>>& options);

    ReportOptions options_;
};
