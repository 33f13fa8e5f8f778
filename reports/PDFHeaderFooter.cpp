/*
 * Draws the fixed parts of a report page at set coordinates: icon, name, title and rule at the
 * top, sign-off labels at the foot. Both entry points go through the small drawing helpers and
 * keep no state between calls. Footer positions follow from the page height, while header
 * positions are constants.
 */
#include "reports/PDFHeaderFooter.h"

#include <limits>

#include "platform/ui/UIColor.h"

void PDFHeaderFooter::drawHeader(CGContext& context, const std::shared_ptr<UIImage>& image, const std::string& title) {
    drawImage(context, image, CGRectMake(85, 15, 30, 30));
    drawText(context, "Drivlo", CGRectMake(125, 20, 90, 0), UIFont::fontWithName("SegoeUIBlack-Italic", 16));
    // The 230-point box is centred on a 750-point width, so it starts at x 260; the text itself is
    // left aligned in it.
    drawText(context, title, CGRectMake((750 - 230) / 2, 20, 230, 0), UIFont::fontWithName("Verdana-Bold", 16));
    drawLineFromPoint(context, CGPointMake(0, 60), CGPointMake(750, 60));
}

void PDFHeaderFooter::drawFooter(CGContext& context, CGFloat pageHeight) {
    auto font = UIFont::fontWithName("Verdana-Bold", 14);
    drawText(context, "Submitted by:", CGRectMake(85, footerTop(pageHeight), 90, 0), font);
    drawText(context, "Approved:", CGRectMake(320, footerTop(pageHeight), 90, 0), font);
    // Below "Approved:" at the same x, 45 points lower than footerTop.
    drawText(context, "Date:", CGRectMake(320, pageHeight - 75, 90, 0), font);
}

void PDFHeaderFooter::drawText(CGContext& context, const std::string& text, CGRect frame,
                               const std::shared_ptr<UIFont>& font) {
    TextStyle style;
    style.font = font;
    style.alignment = NSTextAlignment::Left;
    style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    // An unbounded height: the labels are never cut, even where they wrap.
    frame.size.height = std::numeric_limits<CGFloat>::infinity();
    context.drawTextInRect(text, frame, style);
}

void PDFHeaderFooter::drawImage(CGContext& context, const std::shared_ptr<UIImage>& image, CGRect rect) {
    if (image) context.drawImageInRect(*image, rect);
}

void PDFHeaderFooter::drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to) {
    // Saved and restored so that the stroke colour and width don't carry over to later drawing.
    context.saveGState();
    context.setStrokeColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 0.3));
    context.setLineWidth(1);
    context.strokeLine(from, to);
    context.restoreGState();
}
