#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"
#include "reports/ReportOptionData.h"

// The columns of the mileage table in its four column sets (no option,
// vehicle, merchant, both), every row 30 points high.
class MileageTableLayout {
public:
    MileageTableLayout();

    // Picks the column set from the options (index 0 vehicle, 1 merchants).
    void initDataSizes(const std::vector<std::shared_ptr<ReportOptionData>>& options);
    void initWithNoOption();
    void initVehicle();
    void initMerchant();
    void initBoth();

    ReportRow getHeadingArray() const;
    // Builds and keeps the data-cell styles, one per column.
    FieldAttributes getFieldAttributeArr();
    // The column of the distance, then of the deduction.
    std::vector<std::int32_t> getPageTotalColumns() const { return pageTotalColumns_; }
    // A 100 by 30 default style that no report step uses.
    std::shared_ptr<FieldAttribute> getFieldAttribute() const { return fa_; }

    std::vector<std::int32_t> widthList_;
    std::vector<std::int32_t> heightList_;
    std::vector<std::int32_t> pageTotalColumns_;
    std::vector<std::string> titleArr_;
    FieldAttributes fieldAttrArr_;

private:
    void setColumns(std::vector<std::string> titles, std::vector<std::int32_t> widths, std::int32_t distanceColumn);
    std::shared_ptr<FieldAttribute> fa_;
};
