#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/MileageExpenseLayout.h"
#include "reports/MileageHeaderLayout.h"
#include "reports/MileageTableLayout.h"

// One of each layout. A table's styles and total columns are those of the
// column set its heading operation chose, so callers ask for the heading first.
class LayoutWrapper {
public:
    LayoutWrapper();

    ReportRow getHeaderLayoutHeading();
    FieldAttributes getHeaderFieldAttrArr();
    ReportRow getMileageTableLayoutHeading(const std::vector<std::shared_ptr<ReportOptionData>>& options);
    FieldAttributes getMileageFieldAttrArr();
    std::vector<std::int32_t> getMileagePageTotalColumnsArr();
    ReportRow getExpenseTableLayoutHeading();
    FieldAttributes getExpenseFieldAttrArr();
    std::vector<std::int32_t> getExpensePageTotalColumnsArr();
    std::shared_ptr<FieldAttribute> getHeaderTableFA();
    std::shared_ptr<FieldAttribute> getMileageTableFA();
    std::shared_ptr<FieldAttribute> getExpenseTableFA();

    std::shared_ptr<MileageTableLayout> mileageLayout_;
    std::shared_ptr<MileageExpenseLayout> expenseLayout_;
    std::shared_ptr<MileageHeaderLayout> headerLayout_;
};
