#pragma once
#include <memory>
#include <string>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"

// The page header of a report's first page and the sign-off footer of its last.
class PDFHeaderFooter {
public:
    // The icon (left out when there is none), "Drivlo", the title and a rule at y 60.
    void drawHeader(CGContext& context, const std::shared_ptr<UIImage>& image, const std::string& title);
    // "Submitted by:", "Approved:" and "Date:" near the foot of a page of that
    // height, from footerTop down.
    void drawFooter(CGContext& context, CGFloat pageHeight);
    static CGFloat footerTop(CGFloat pageHeight) { return pageHeight - 120; }
    // Left aligned, wrapped to the frame's width, as high as the text needs, black.
    void drawText(CGContext& context, const std::string& text, CGRect frame, const std::shared_ptr<UIFont>& font);
    void drawImage(CGContext& context, const std::shared_ptr<UIImage>& image, CGRect rect);
    // 1 point, RGB 0.2 at alpha 0.3.
    void drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to);
};
