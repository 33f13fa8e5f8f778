#include "platform/graphics/ControlDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UTF16Text.h"

namespace {

bool wraps(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::ByWordWrapping || mode == NSLineBreakMode::ByCharWrapping;
}

// Text set in `box`, vertically centred, with at most `lines` lines (0: all that fit).
void drawCentredText(CGContext& context, const std::string& text, CGRect box, TextStyle style, long lines) {
    if (text.empty() || box.size.width <= 0 || box.size.height <= 0) return;
    if (lines != 1 && !wraps(style.lineBreakMode)) style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    if (lines == 1 && wraps(style.lineBreakMode)) style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    TextLayout layout(text, style, box.size.width, lines != 1);
    CGSize size = layout.size();
    int count = layout.lineCount();
    if (lines > 0 && count > lines) size.height = size.height * static_cast<CGFloat>(lines) / count;
    CGFloat height = std::min(size.height, box.size.height);
    CGFloat top = box.origin.y + (box.size.height - height) / 2;
    context.drawTextInRect(text, CGRectMake(box.origin.x, top, box.size.width, height + 0.5), style);
}

void drawLabel(CGContext& context, UILabel& label) {
    TextStyle style;
    style.font = label.font();
    style.color = label.textColor();
    style.alignment = label.textAlignment();
    style.lineBreakMode = label.lineBreakMode();
    if (const auto& attributed = label.attributedText()) {
        // The first run's font, colour and paragraph style stand for the whole text.
        if (auto font = attributed->attribute<UIFont>(NSFontAttributeName, 0)) style.font = font;
        if (auto color = attributed->attribute<UIColor>(NSForegroundColorAttributeName, 0)) style.color = color;
        if (auto paragraph = attributed->attribute<NSParagraphStyle>(NSParagraphStyleAttributeName, 0)) {
            style.lineSpacing = paragraph->lineSpacing();
            style.alignment = paragraph->alignment();
        }
    }
    if (!label.isEnabled()) style.color = UIColor::colorWithWhite(0.56, 1);
    CGRect box = label.bounds();
    if (label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1 && style.font) {
        CGFloat natural = TextLayout(label.text(), style, 0, false).size().width;
        if (natural > box.size.width && natural > 0) {
            CGFloat factor = std::max(label.minimumScaleFactor(), box.size.width / natural);
            if (auto smaller = style.font->fontWithSize(style.font->pointSize() * factor)) style.font = smaller;
        }
    }
    drawCentredText(context, label.text(), box, style, label.numberOfLines());
}

// Where an image of `size` goes in `box` for a content mode.
CGRect placeImage(CGSize size, CGRect box, UIViewContentMode mode) {
    if (size.width <= 0 || size.height <= 0) return CGRectZero;
    CGFloat x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    switch (mode) {
        case UIViewContentModeScaleToFill:
        case UIViewContentModeRedraw: return box;
        case UIViewContentModeScaleAspectFit:
        case UIViewContentModeScaleAspectFill: {
            CGFloat sx = w / size.width, sy = h / size.height;
            CGFloat s = mode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            CGSize fitted{size.width * s, size.height * s};
            return CGRectMake(x + (w - fitted.width) / 2, y + (h - fitted.height) / 2, fitted.width, fitted.height);
        }
        default: break;
    }
    CGFloat left = x, centreX = x + (w - size.width) / 2, right = x + w - size.width;
    CGFloat top = y, centreY = y + (h - size.height) / 2, bottom = y + h - size.height;
    CGPoint at{centreX, centreY};
    switch (mode) {
        case UIViewContentModeTop: at = {centreX, top}; break;
        case UIViewContentModeBottom: at = {centreX, bottom}; break;
        case UIViewContentModeLeft: at = {left, centreY}; break;
        case UIViewContentModeRight: at = {right, centreY}; break;
        case UIViewContentModeTopLeft: at = {left, top}; break;
        case UIViewContentModeTopRight: at = {right, top}; break;
        case UIViewContentModeBottomLeft: at = {left, bottom}; break;
        case UIViewContentModeBottomRight: at = {right, bottom}; break;
        default: break;
    }
    return CGRect{at, size};
}

void drawImageView(CGContext& context, UIImageView& view) {
    auto image = view.displayedImage();
    if (!image) return;
    CGRect place = placeImage(image->size(), view.bounds(), view.contentMode());
    if (place.size.width > 0 && place.size.height > 0) context.drawImageInRect(*image, place);
}

void drawTextField(CGContext& context, UITextField& field) {
    CGRect box = field.bounds();
    if (field.borderStyle() == UITextBorderStyleLine || field.borderStyle() == UITextBorderStyleRoundedRect ||
        field.borderStyle() == UITextBorderStyleBezel) {
        bool rounded = field.borderStyle() == UITextBorderStyleRoundedRect;
        CGRect edge = CGRectInset(box, 0.5, 0.5);
        if (rounded) {
            context.setFillColor(UIColor::whiteColor());
            context.fillRoundedRect(edge, 5);
        }
        context.setStrokeColor(UIColor::colorWithWhite(rounded ? 0.8 : 0.0, 1));
        context.setLineWidth(1);
        context.strokeRoundedRect(edge, rounded ? 5 : 0);
    }
    TextStyle style;
    style.font = field.font();
    style.alignment = field.textAlignment();
    style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    std::string shown = field.text();
    if (shown.empty()) {
        shown = field.placeholder();
        style.color = UIColor::colorWithWhite(0.7, 1);
    } else {
        style.color = field.textColor();
        if (field.isSecureTextEntry()) {
            std::string dots;
            for (std::size_t i = 0, n = UTF16Text::characters(shown).size(); i < n; ++i) dots += "\u2022";
            shown = dots;
        }
    }
    CGFloat inset = field.borderStyle() == UITextBorderStyleNone ? 0 : 7;
    drawCentredText(context, shown, CGRectInset(box, inset, 0), style, 1);
}

void drawTextView(CGContext& context, UITextView& view) {
    TextStyle style;
    style.font = view.font();
    style.color = view.textColor();
    style.alignment = view.textAlignment();
    UIEdgeInsets inset = view.textContainerInset();
    // The text lies in the content, from its top; the renderer's coordinates
    // are the bounds', which scroll with the offset. Lines leave 5 points of
    // padding at each side, as the platform's text container does.
    constexpr CGFloat kPadding = 5;
    CGFloat width = view.bounds().size.width - inset.left - inset.right - 2 * kPadding;
    if (width <= 0 || view.text().empty()) return;
    context.drawTextInRect(view.text(), CGRectMake(inset.left + kPadding, inset.top, width, 0), style);
}

}  // namespace

void drawViewContents(CGContext& context, UIView& view) {
    if (auto* label = dynamic_cast<UILabel*>(&view)) {
        drawLabel(context, *label);
    } else if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
        drawImageView(context, *imageView);
    } else if (auto* button = dynamic_cast<UIButton*>(&view)) {
        if (auto background = button->currentBackgroundImage()) context.drawImageInRect(*background, button->bounds());
    } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
        drawTextField(context, *field);
    } else if (auto* textView = dynamic_cast<UITextView*>(&view)) {
        drawTextView(context, *textView);
    }
}
