#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportCells.h"

// The cells both table layouts build from their column lists.
namespace table_layout {

// A "Verdana" 9 style, white fill, left aligned, black text.
std::shared_ptr<FieldAttribute> plainStyle(std::int32_t width, std::int32_t height);

// One heading cell per title: "Verdana-Bold" 9, centred, on the heading fill.
ReportRow headingRow(const std::vector<std::string>& titles, const std::vector<std::int32_t>& widths,
                     const std::vector<std::int32_t>& heights);

// One data-cell style per column.
FieldAttributes dataStyles(const std::vector<std::int32_t>& widths, const std::vector<std::int32_t>& heights);

}  // namespace table_layout
