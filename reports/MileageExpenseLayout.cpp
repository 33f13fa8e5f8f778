/*
 * Holds the expense table's columns as parallel lists, which initDataSizes must fill before
 * headings or styles are made from them.
 */
#include "reports/MileageExpenseLayout.h"

#include "reports/TableLayoutStyles.h"

// Columns count from zero, so 3 is "Amount", the fourth title.
MileageExpenseLayout::MileageExpenseLayout() : pageTotalColumns_{3}, fa_(table_layout::plainStyle(90, 30)) {}

void MileageExpenseLayout::initDataSizes() {
    titleArr_ = {"Trip Purpose", "Date", "Category", "Amount"};
    widthList_ = {120, 100, 120, 90};
    heightList_ = {30, 30, 30, 30};
}

ReportRow MileageExpenseLayout::getHeadingArray() const {
    return table_layout::headingRow(titleArr_, widthList_, heightList_);
}

FieldAttributes MileageExpenseLayout::getFieldAttributeArr() {
    fieldAttrArr_ = table_layout::dataStyles(widthList_, heightList_);
    return fieldAttrArr_;
}
