#include "reports/PDFCellDrawing.h"

#include "platform/graphics/TextMeasure.h"

TextStyle reportTextStyle(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color,
                          NSTextAlignment alignment) {
    TextStyle style;
    style.font = font;
    style.color = color;
    style.alignment = alignment;
    style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    style.headIndent = 4;
    style.tailIndent = -4;
    return style;
}

void drawReportCell(CGContext& context, const DataSizePair& cell, CGRect frame) {
    auto attr = cell.fieldAttr_ ? cell.fieldAttr_ : std::make_shared<FieldAttribute>();
    CGFloat x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    context.setFillColor(attr->bg_color_);
    context.fillRect(CGRectMake(x + 1, y + 1, w - 2, h - 2));

    TextStyle style = reportTextStyle(attr->font_, attr->text_color_, attr->alignment_);
    // Measured as drawn (leading space and indents included), so every line
    // that is measured is also drawn.
    std::string text = " " + cell.data_;
    CGFloat t = TextMeasure::boundingRectWithSize(text, CGSize{w, h}, NSStringDrawingUsesLineFragmentOrigin, style)
                    .size.height;
    context.drawTextInRect(text, CGRectMake(x, y + (h - t) / 2, w, t), style);
}
