/*
 * Supplies the header block's key cells and the styles of their values; initDataSizes fills the
 * lists first, and until then both results are empty.
 */
#include "reports/MileageHeaderLayout.h"

#include "reports/ReportLayoutConstants.h"
#include "reports/TableLayoutStyles.h"

MileageHeaderLayout::MileageHeaderLayout() : fa_(table_layout::plainStyle(150, 20)) {}

void MileageHeaderLayout::initDataSizes() {
    // DataLayoutMerger::headerBlock pairs its values with these titles by position, so a title
    // moved here needs its value moved there.
    titleArr_ = {"Date:", "Employee Name:", "Duration:", "Deductions:", "Distance:", "Purpose:"};
    widthList_ = {65, 100, 65, 100, 100, 65};
    heightList_ = {20, 20, 20, 20, 20, 20};
}

ReportRow MileageHeaderLayout::getHeadingArray() const {
    ReportRow keys;
    for (std::size_t i = 0; i < titleArr_.size() && i < widthList_.size() && i < heightList_.size(); ++i) {
        // Every key gets a style object of its own, so changing one cell's style leaves the others
        // alone.
        auto style = std::make_shared<FieldAttribute>();
        style->width_ = widthList_[i];
        style->height_ = heightList_[i];
        style->font_ = UIFont::fontWithName("Verdana-Bold", 9);
        style->alignment_ = NSTextAlignment::Left;
        style->text_color_ = ReportLayoutConstants::text_color();
        style->bg_color_ = UIColor::whiteColor();
        keys.push_back(makeCell(titleArr_[i], style));
    }
    return keys;
}

FieldAttributes MileageHeaderLayout::getFieldAttributeArr() const {
    FieldAttributes styles;
    for (std::size_t i = 0; i < titleArr_.size(); ++i) styles.push_back(table_layout::plainStyle(200, 20));
    return styles;
}
