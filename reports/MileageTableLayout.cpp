/*
 * Sets up the titles, widths and heights of the mileage table's columns and derives heading cells
 * and data styles from them. Each init method goes through setColumns, which replaces the lists
 * together so that they stay equally long. An init has to run before the heading or styles are
 * asked for, as the constructor leaves those lists empty.
 */
#include "reports/MileageTableLayout.h"

#include "reports/ReportQuery.h"
#include "reports/TableLayoutStyles.h"

MileageTableLayout::MileageTableLayout() : pageTotalColumns_{3, 4}, fa_(table_layout::plainStyle(100, 30)) {}

void MileageTableLayout::initDataSizes(const std::vector<std::shared_ptr<ReportOptionData>>& options) {
    switch (columnSetFor(options)) {
        case ReportColumnSet::Both: initBoth(); break;
        case ReportColumnSet::Vehicle: initVehicle(); break;
        case ReportColumnSet::Merchant: initMerchant(); break;
        case ReportColumnSet::NoOption: initWithNoOption(); break;
    }
}

// The last argument is the zero-based distance column: three cells precede it here, matching
// BasicReport's blankCellCount, so totals land under their columns.
void MileageTableLayout::initWithNoOption() {
    setColumns({"Date", "From", "To", "Distance", "Deduction"}, {70, 165, 165, 90, 90}, 3);
}

void MileageTableLayout::initVehicle() {
    setColumns({"Date", "From", "To", "Vehicle", "Mileage", "Deduction"}, {70, 165, 165, 70, 90, 90}, 4);
}

void MileageTableLayout::initMerchant() {
    setColumns({"Date", "From", "To", "Merchants", "Mileage", "Deduction"}, {70, 165, 165, 70, 90, 90}, 4);
}

void MileageTableLayout::initBoth() {
    setColumns({"Date", "From", "To", "Vehicle", "Merchants", "Mileage", "Deduction"},
               {70, 165, 165, 70, 70, 90, 90}, 5);
}

void MileageTableLayout::setColumns(std::vector<std::string> titles, std::vector<std::int32_t> widths,
                                    std::int32_t distanceColumn) {
    // Sized before the move below, which may leave `widths` empty.
    heightList_.assign(widths.size(), 30);
    titleArr_ = std::move(titles);
    widthList_ = std::move(widths);
    // The deduction directly follows the distance in every set, for example 5 and 6 with both
    // options.
    pageTotalColumns_ = {distanceColumn, distanceColumn + 1};
}

ReportRow MileageTableLayout::getHeadingArray() const {
    return table_layout::headingRow(titleArr_, widthList_, heightList_);
}

FieldAttributes MileageTableLayout::getFieldAttributeArr() {
    fieldAttrArr_ = table_layout::dataStyles(widthList_, heightList_);
    return fieldAttrArr_;
}
