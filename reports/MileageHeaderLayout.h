#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"

// The six key/value lines of a report's header block: "Date:", "Employee
// Name:", "Duration:", "Deductions:", "Distance:", "Purpose:".
class MileageHeaderLayout {
public:
    MileageHeaderLayout();

    void initDataSizes();
    // One key cell per title: "Verdana-Bold" 9, left aligned, white fill.
    ReportRow getHeadingArray() const;
    // One value style per title: 200 by 20, "Verdana" 9.
    FieldAttributes getFieldAttributeArr() const;
    // A 150 by 20 default style that no report step uses.
    std::shared_ptr<FieldAttribute> getFieldAttribute() const { return fa_; }

    std::vector<std::int32_t> widthList_;
    std::vector<std::int32_t> heightList_;
    std::vector<std::string> titleArr_;

private:
    std::shared_ptr<FieldAttribute> fa_;
};
