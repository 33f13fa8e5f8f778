/*
 * Supplies the light grey fill and black text that heading cells are drawn with.
 */
#include "reports/ReportLayoutConstants.h"

std::shared_ptr<UIColor> ReportLayoutConstants::bg_color() { return UIColor::colorWithWhite(242.0 / 255.0, 1); }

std::shared_ptr<UIColor> ReportLayoutConstants::text_color() { return UIColor::colorWithWhite(0, 1); }
