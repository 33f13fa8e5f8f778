/*
 * Builds cells that share the style object they are given.
 */
#include "reports/ReportCells.h"

std::shared_ptr<DataSizePair> makeCell(std::string text, std::shared_ptr<FieldAttribute> style, bool drawLine) {
    return std::make_shared<DataSizePair>(DataSizePair{std::move(text), std::move(style), drawLine});
}
