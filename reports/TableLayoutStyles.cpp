/*
 * Builds the heading cells and the data-cell styles of a table from parallel lists of titles,
 * widths and heights. Position i in every list describes column i, so the lists must be kept in
 * the same order.
 */
#include "reports/TableLayoutStyles.h"

#include "reports/ReportLayoutConstants.h"

namespace table_layout {

std::shared_ptr<FieldAttribute> plainStyle(std::int32_t width, std::int32_t height) {
    // A new object on each call, so changing one column's style leaves the others as they are.
    auto style = std::make_shared<FieldAttribute>();
    style->width_ = width;
    style->height_ = height;
    style->font_ = UIFont::fontWithName("Verdana", 9);
    style->bg_color_ = UIColor::whiteColor();
    style->alignment_ = NSTextAlignment::Left;
    style->text_color_ = UIColor::blackColor();
    return style;
}

ReportRow headingRow(const std::vector<std::string>& titles, const std::vector<std::int32_t>& widths,
                     const std::vector<std::int32_t>& heights) {
    ReportRow row;
    // Stops at the shortest list: five titles with four widths give four cells, and the fifth
    // title is dropped.
    for (std::size_t i = 0; i < titles.size() && i < widths.size() && i < heights.size(); ++i) {
        auto style = std::make_shared<FieldAttribute>();
        style->width_ = widths[i];
        style->height_ = heights[i];
        style->font_ = UIFont::fontWithName("Verdana-Bold", 9);
        style->alignment_ = NSTextAlignment::Center;
        style->bg_color_ = ReportLayoutConstants::bg_color();
        style->text_color_ = ReportLayoutConstants::text_color();
        row.push_back(makeCell(titles[i], style));
    }
    return row;
}

FieldAttributes dataStyles(const std::vector<std::int32_t>& widths, const std::vector<std::int32_t>& heights) {
    FieldAttributes styles;
    // Like headingRow, stops at the shorter list, so no column is styled without both sizes.
    for (std::size_t i = 0; i < widths.size() && i < heights.size(); ++i)
        styles.push_back(plainStyle(widths[i], heights[i]));
    return styles;
}

}  // namespace table_layout
