#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"

// The columns of the expense table: "Trip Purpose", "Date", "Category", "Amount".
class MileageExpenseLayout {
public:
    MileageExpenseLayout();

    void initDataSizes();
    ReportRow getHeadingArray() const;
    // Builds and keeps the data-cell styles, one per column.
    FieldAttributes getFieldAttributeArr();
    // The amount column.
    std::vector<std::int32_t> getPageTotalColumns() const { return pageTotalColumns_; }
    // A 90 by 30 default style that no report step uses.
    std::shared_ptr<FieldAttribute> getFieldAttribute() const { return fa_; }

    std::vector<std::int32_t> widthList_;
    std::vector<std::int32_t> heightList_;
    std::vector<std::int32_t> pageTotalColumns_;
    std::vector<std::string> titleArr_;
    FieldAttributes fieldAttrArr_;

private:
    std::shared_ptr<FieldAttribute> fa_;
};
