/*
 * Paints what the platform's controls show themselves: text, images, borders, bar backgrounds,
 * accessories, selection and caret. drawViewContents picks a drawing function by the view's
 * dynamic type, and drawViewOverlay adds cell accessories, table separators and the strip above a
 * navigation bar. Neither draws subviews or applies a view's position or opacity, so the caller
 * must have set the context to the view's bounds coordinates. Text is measured by a TextLayout,
 * placed here and handed to the context. The functions set the colours and line widths they need
 * and mostly leave them set, so callers should not count on earlier values.
 */
#include "platform/graphics/ControlDrawing.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/DatePickerDrawing.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/SearchGlyphView.h"
#include "platform/ui/TextFieldClearButton.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILayoutContainerView.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UTF16Text.h"

namespace {

bool wraps(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::ByWordWrapping || mode == NSLineBreakMode::ByCharWrapping;
}

// Text set in `box`, vertically centred, with at most `lines` lines (0: all
// that fit); `spans` set stretches of it in their own font and colour.
void drawCentredText(CGContext& context, const std::string& text, CGRect box, TextStyle style, long lines,
                     const std::vector<TextSpan>& spans = {}) {
    if (text.empty() || box.size.width <= 0 || box.size.height <= 0) return;
    // The break mode must agree with the line count: a truncating mode on a text of several lines
    // becomes word wrapping, and a wrapping mode on a single line ends in an ellipsis instead.
    // `style` is a copy, so the caller's stays as it was.
    if (lines != 1 && !wraps(style.lineBreakMode)) style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    if (lines == 1 && wraps(style.lineBreakMode)) style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    TextLayout layout(text, style, box.size.width, lines != 1, spans);
    CGSize size = layout.size();
    int count = layout.lineCount();
    if (lines > 0 && count > lines) size.height = size.height * static_cast<CGFloat>(lines) / count;
    CGFloat height = std::min(size.height, box.size.height);
    // A text 40 high in a box 60 high starts 10 below the box's top. The height was cut to the box
    // before, so a long text starts at the top edge and not above it.
    CGFloat top = box.origin.y + (box.size.height - height) / 2;
    // The extra half point keeps a last line that fits exactly from being dropped through
    // rounding.
    const CGRect place = CGRectMake(box.origin.x, top, box.size.width, height + 0.5);
    context.drawTextLayout(layout, place, style.color);
}

// The attributed text's runs as stretches of its UTF-8 bytes, each in its own
// font and colour (a disabled label greys every run).
std::vector<TextSpan> spansOf(const NSAttributedString& attributed, bool enabled) {
    std::vector<TextSpan> spans;
    const std::string& text = attributed.string();
    std::size_t byte = 0;
    for (const auto& run : attributed.runs()) {
        // Run ranges count UTF-16 units while spans count bytes, so each run's byte length is
        // measured and summed. An "é" followed by "a" in separate runs gives the spans 0 to 2 and
        // 2 to 3. The sum holds only while the runs follow one another from the start without
        // gaps.
        const std::size_t length = UTF16Text::substring(text, run.range).size();
        TextSpan span{byte, byte + length, attributeIn<UIFont>(run.attributes, NSFontAttributeName),
                      enabled ? attributeIn<UIColor>(run.attributes, NSForegroundColorAttributeName) : nullptr};
        byte += length;
        // A run with neither font nor colour needs no span and takes the base style. Its bytes
        // have been counted already, so later spans keep their place.
        if (span.font || span.color) spans.push_back(std::move(span));
    }
    return spans;
}

// The selection's highlight: the caret's colour, faint, behind the text.
std::shared_ptr<UIColor> selectionColor(const std::shared_ptr<UIColor>& caret) {
    // The caret colour must not be null. Its own alpha is replaced by 0.25, not multiplied.
    return UIColor::colorWithRed(caret->red(), caret->green(), caret->blue(), 0.25);
}

// The selection of `text` (UTF-16 units) in the layout with its top-left
// corner at `origin`: a highlight behind the text, or, with nothing selected,
// the caret over it.
void drawHighlight(CGContext& context, const TextLayout& layout, const std::string& text, NSRange selected,
                   CGPoint origin, const std::shared_ptr<UIColor>& caretColor) {
    // This and drawCaret test the length in opposite ways, so a selection shows either a highlight
    // or a caret. They are separate functions because the text is drawn between them.
    if (selected.length == 0) return;
    context.setFillColor(selectionColor(caretColor));
    // The layout counts bytes, so both ends of the selection are converted from UTF-16 units. A
    // selection over several lines gives several rectangles, each relative to the layout's corner.
    const auto covered = layout.rectsCovering(UTF16Text::byteOffset(text, selected.location),
                                              UTF16Text::byteOffset(text, NSMaxRange(selected)));
    for (const CGRect& rect : covered) context.fillRect(CGRectOffset(rect, origin.x, origin.y));
}

void drawCaret(CGContext& context, const TextLayout& layout, const std::string& text, NSRange selected,
               CGPoint origin, const std::shared_ptr<UIColor>& caretColor) {
    if (selected.length > 0) return;
    // With nothing selected, the location alone gives the caret's place.
    const CGRect caret = layout.caretRect(UTF16Text::byteOffset(text, selected.location));
    context.setFillColor(caretColor);
    context.fillRect(
        CGRectMake(origin.x + caret.origin.x, origin.y + caret.origin.y, UITextField::kCaretWidth, caret.size.height));
}

// The line being edited: the whole text, never cut short, from where the
// field places it (moved left when wider than its room, so the caret shows),
// with the selection or the caret.
void drawEditedLine(CGContext& context, UITextField& field, const std::string& text, CGRect box, TextStyle style) {
    // The field's editedLineX already decides where the line starts, so the layout must neither
    // align nor shorten it. A width of 0 with wrapping off sets the text at its natural width.
    style.lineBreakMode = NSLineBreakMode::ByClipping;
    style.alignment = NSTextAlignment::Left;
    TextLayout layout(text, style, 0, false);
    // The caret's height stands for the line's, so an empty text still has a height to centre.
    const CGFloat height = layout.caretRectAtEnd().size.height;
    const CGPoint origin = CGPointMake(field.editedLineX(), box.origin.y + (box.size.height - height) / 2);
    const NSRange selected = field.selectedRange();
    // The selection refers to the field's own text, while `text` is the one shown. Both ends are
    // mapped and the length is taken between them, as the two texts may differ in length.
    const std::size_t start = field.shownIndex(selected.location);
    const NSRange shown{start, field.shownIndex(NSMaxRange(selected)) - start};
    context.saveGState();
    // The line can be wider than its box and start left of it; the clip cuts off what sticks out
    // until the state is restored.
    context.clipToRect(box);
    drawHighlight(context, layout, text, shown, origin, field.tintColor());
    // An empty text skips only this step, so the caret still shows in an empty field.
    if (!text.empty()) context.drawTextLayout(layout, CGRectMake(origin.x, origin.y, 0, height + 0.5), style.color);
    drawCaret(context, layout, text, shown, origin, field.tintColor());
    context.restoreGState();
}

void drawLabel(CGContext& context, UILabel& label) {
    TextStyle style;
    style.font = label.font();
    style.color = label.textColor();
    style.alignment = label.textAlignment();
    style.lineBreakMode = label.lineBreakMode();
    std::vector<TextSpan> spans;
    if (const auto& attributed = label.attributedText()) {
        // Each run keeps its font and colour; the first run's paragraph style
        // stands for the whole text (lines are set as one paragraph).
        if (auto paragraph = attributed->attribute<NSParagraphStyle>(NSParagraphStyleAttributeName, 0)) {
            style.lineSpacing = paragraph->lineSpacing();
            style.alignment = paragraph->alignment();
        }
        // Spans are byte offsets into the attributed string, so they are used only when the text
        // drawn is that same string.
        if (attributed->string() == label.text()) spans = spansOf(*attributed, label.isEnabled());
    }
    // This comes after the text colour and covers the runs too, since spansOf leaves out their
    // colours when the label is disabled.
    if (!label.isEnabled()) style.color = UIColor::colorWithWhite(0.56, 1);
    CGRect box = label.bounds();
    if (label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1 && style.font) {
        // Width 0 without wrapping measures the text on one line at its natural width.
        CGFloat natural = TextLayout(label.text(), style, 0, false).size().width;
        if (natural > box.size.width && natural > 0) {
            // A text 200 wide in a box of 100 would need a factor of 0.5; with a minimum of 0.7 a
            // 17-point font becomes 11.9 points. What is still too wide is left to the line break
            // mode.
            CGFloat factor = std::max(label.minimumScaleFactor(), box.size.width / natural);
            if (auto smaller = style.font->fontWithSize(style.font->pointSize() * factor)) style.font = smaller;
        }
    }
    drawCentredText(context, label.text(), box, style, label.numberOfLines(), spans);
}

// Where an image of `size` goes in `box` for a content mode.
CGRect placeImage(CGSize size, CGRect box, UIViewContentMode mode) {
    // An image without a size has no scale to compute; the empty rectangle makes drawImageView
    // skip it.
    if (size.width <= 0 || size.height <= 0) return CGRectZero;
    CGFloat x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    switch (mode) {
        case UIViewContentModeScaleToFill:
        case UIViewContentModeRedraw: return box;
        case UIViewContentModeScaleAspectFit:
        case UIViewContentModeScaleAspectFill: {
            // An image of 100 by 50 in a box of 50 by 50 gives the factors 0.5 and 1. Fit takes
            // the smaller, for 50 by 25 placed 12.5 down; fill takes the larger, for 100 by 50
            // starting 25 left of the box. Nothing here clips that overhang.
            CGFloat sx = w / size.width, sy = h / size.height;
            CGFloat s = mode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            CGSize fitted{size.width * s, size.height * s};
            return CGRectMake(x + (w - fitted.width) / 2, y + (h - fitted.height) / 2, fitted.width, fitted.height);
        }
        default: break;
    }
    // The remaining modes keep the image's own size. For an image larger than the box these
    // offsets turn negative, so a centred one sticks out equally on both sides.
    CGFloat left = x, centreX = x + (w - size.width) / 2, right = x + w - size.width;
    CGFloat top = y, centreY = y + (h - size.height) / 2, bottom = y + h - size.height;
    // Centre is the starting value, so the centre mode and modes not listed below need no case.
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

// A disabled button's image is drawn faded unless the button has an image of
// its own for the disabled state, as the platform adjusts it.
bool fadedAsDisabled(const UIImageView& view) {
    auto button = std::dynamic_pointer_cast<UIButton>(view.superview());
    // The view must be the button's own image view; another image view placed inside a disabled
    // button is drawn at full strength.
    if (!button || button->isEnabled() || button->imageView().get() != &view) return false;
    // The same image for both states is taken as a sign that the disabled state has none of its
    // own.
    return button->imageForState(UIControlStateDisabled) == button->imageForState(UIControlStateNormal);
}

void drawImageView(CGContext& context, UIImageView& view) {
    auto image = view.displayedImage();
    if (!image) return;
    CGRect place = placeImage(image->size(), view.bounds(), view.contentMode());
    if (place.size.width <= 0 || place.size.height <= 0) return;
    if (!fadedAsDisabled(view)) {
        context.drawImageInRect(*image, place);
        return;
    }
    // The alpha is set between a save and a restore so that later drawing is not faded as well.
    context.saveGState();
    context.setAlpha(0.3);
    context.drawImageInRect(*image, place);
    context.restoreGState();
}

// The platform's "i" in a ring, in `color`, as a detail button or an info button shows it.
void drawInfoGlyph(CGContext& context, CGRect ring, const std::shared_ptr<UIColor>& color) {
    context.setStrokeColor(color);
    context.setLineWidth(1.5);
    // A radius of half the width makes a circle only when `ring` is square, as the callers pass
    // it. The stroke reaches 0.75 points outside the ring.
    context.strokeRoundedRect(ring, ring.size.width / 2);
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(14);
    style.color = color;
    style.alignment = NSTextAlignment::Center;
    drawCentredText(context, "i", ring, style, 1);
}

// A grey disc with a white cross, as the platform's clear button.
void drawClearButton(CGContext& context, CGRect disc) {
    if (CGRectIsEmpty(disc)) return;
    context.setFillColor(UIColor::colorWithWhite(0.72, 1));
    context.fillRoundedRect(disc, disc.size.width / 2);
    // The cross scales with the disc: a disc 20 wide has arms of 3.6 on each side of its centre.
    const CGFloat arm = disc.size.width * 0.18;
    const CGFloat x = CGRectGetMidX(disc);
    const CGFloat y = CGRectGetMidY(disc);
    context.setStrokeColor(UIColor::whiteColor());
    context.setLineWidth(1.6);
    context.strokeLine(CGPointMake(x - arm, y - arm), CGPointMake(x + arm, y + arm));
    context.strokeLine(CGPointMake(x - arm, y + arm), CGPointMake(x + arm, y - arm));
}

// A search field's magnifier: a ring with a handle out to its lower right.
void drawMagnifier(CGContext& context, const SearchGlyphView& view) {
    const CGRect box = view.bounds();
    // The glyph shrinks to fit a box smaller than its normal size and is not enlarged in a bigger
    // one.
    const CGFloat side = std::min<CGFloat>({SearchGlyphView::kGlyphSide, box.size.width, box.size.height});
    if (side <= 0) return;
    const CGFloat left = CGRectGetMidX(box) - side / 2, top = CGRectGetMidY(box) - side / 2;
    // For a side of 16 the ring takes 10.88 and the line is 2 wide. The line does not get thinner
    // than 1.5 at small sizes.
    const CGFloat ring = side * 0.68, line = std::max<CGFloat>(1.5, side / 8);
    context.setStrokeColor(SearchGlyphView::glyphColor());
    context.setLineWidth(line);
    // A stroke is centred on its path, so the circle is inset by half the line on each side: with
    // the numbers above it is 8.88 wide and its outer edge still measures 10.88.
    const CGRect circle = CGRectMake(left + line / 2, top + line / 2, ring - line, ring - line);
    context.strokeRoundedRect(circle, circle.size.width / 2);
    // The handle leaves the ring where its diagonal meets it (cos 45 degrees).
    const CGFloat reach = circle.size.width / 2 * 0.7071;
    context.setLineWidth(line * 1.3);
    context.strokeLine(CGPointMake(CGRectGetMidX(circle) + reach, CGRectGetMidY(circle) + reach),
                       CGPointMake(left + side - line / 2, top + side - line / 2));
}

void drawTextField(CGContext& context, UITextField& field) {
    CGRect box = field.bounds();
    if (field.borderStyle() == UITextBorderStyleLine || field.borderStyle() == UITextBorderStyleRoundedRect ||
        field.borderStyle() == UITextBorderStyleBezel) {
        bool rounded = field.borderStyle() == UITextBorderStyleRoundedRect;
        // The half-point inset puts a 1-point stroke fully inside the bounds, where an outline on
        // the edge itself would lie half outside.
        CGRect edge = CGRectInset(box, 0.5, 0.5);
        if (rounded) {
            context.setFillColor(UIColor::whiteColor());
            context.fillRoundedRect(edge, 5);
        }
        // The rounded style gets a light grey outline over its white fill; the line and bezel
        // styles share a black outline with square corners and no fill.
        context.setStrokeColor(UIColor::colorWithWhite(rounded ? 0.8 : 0.0, 1));
        context.setLineWidth(1);
        context.strokeRoundedRect(edge, rounded ? 5 : 0);
    }
    TextStyle style;
    style.font = field.font();
    style.alignment = field.textAlignment();
    style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    std::string shown = field.text();
    // Whether the placeholder appears depends on the field's own text, not on the shown form of
    // it.
    if (shown.empty()) {
        shown = field.placeholder();
        style.color = UIColor::colorWithWhite(0.7, 1);
    } else {
        style.color = field.textColor();
        shown = field.shownText();
    }
    // This comes before the check of the text's room, so the clear button appears even in a field
    // too narrow for text.
    if (TextFieldClearButton::shows(field)) drawClearButton(context, TextFieldClearButton::disc(field));
    const CGRect textBox = field.textRect();
    if (textBox.size.width <= 0) return;
    if (!field.isEditing()) {
        drawCentredText(context, shown, textBox, style, 1);
        return;
    }
    // While an empty field is edited, the placeholder stays visible. It is drawn first, then
    // `shown` is emptied so that drawEditedLine adds just the caret.
    if (field.text().empty()) {
        drawCentredText(context, shown, textBox, style, 1);
        shown.clear();
    }
    // The style may still hold the placeholder's grey.
    style.color = field.textColor();
    drawEditedLine(context, field, shown, textBox, style);
}

void drawTextView(CGContext& context, UITextView& view) {
    TextStyle style;
    style.font = view.font();
    style.color = view.textColor();
    style.alignment = view.textAlignment();
    // The text lies in the content, from its top; the renderer's coordinates
    // are the bounds', which scroll with the offset.
    const CGFloat width = view.textWidth();
    if (width <= 0) return;
    const CGPoint origin = view.textOrigin();
    TextLayout layout(view.text(), style, width, true);
    const bool editing = view.isFirstResponder();
    // The order matters: the highlight lies under the text and the caret over it. Text and
    // selection are used as they are, with no mapping as in a text field.
    if (editing) drawHighlight(context, layout, view.text(), view.selectedRange(), origin, view.tintColor());
    // Height 0 means no limit to drawTextLayout, so every line is drawn, including those scrolled
    // out of sight; cutting them off is left to the caller.
    if (!view.text().empty()) context.drawTextLayout(layout, CGRectMake(origin.x, origin.y, width, 0), style.color);
    if (editing) drawCaret(context, layout, view.text(), view.selectedRange(), origin, view.tintColor());
}

// Black at 30 percent darkens whatever fill lies below, so one hairline suits light and tinted
// bars alike.
std::shared_ptr<UIColor> hairline() { return UIColor::colorWithWhite(0, 0.3); }

// An open chevron, pointing left or right, `height` high with its tip at `tip`.
void drawChevron(CGContext& context, CGPoint tip, CGFloat height, bool pointsLeft, CGFloat lineWidth,
                 const std::shared_ptr<UIColor>& color) {
    // The arms lie half the height to the side away from the tip. With the tip at (4, 22), height
    // 20 and pointing left, they start at (14, 12) and (14, 32); pointing right, the sign flips
    // and they lie left of the tip.
    CGFloat reach = height / 2 * (pointsLeft ? 1 : -1);
    context.setStrokeColor(color);
    context.setLineWidth(lineWidth);
    context.beginPath();
    context.moveToPoint(tip.x + reach, tip.y - height / 2);
    context.addLineToPoint(tip.x, tip.y);
    context.addLineToPoint(tip.x + reach, tip.y + height / 2);
    // CGContext has no calls for line caps and joins, so they are set on cairo directly. They
    // belong to cairo's saved state and stay round until an enclosing restore.
    cairo_t* cr = context.cairo();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    context.strokePath();
}

std::shared_ptr<UIColor> barFill(const UINavigationBar& bar) {
    // The bar's own tint wins over its style. The bar and the strip above it both take their fill
    // from here, which keeps their colours equal.
    if (auto fill = bar.barTintColor()) return fill;
    return bar.barStyle() == UIBarStyleBlack ? UIColor::colorWithWhite(0.1, 1) : UIColor::colorWithWhite(0.97, 1);
}

void drawNavigationBar(CGContext& context, UINavigationBar& bar) {
    CGRect box = bar.bounds();
    context.setFillColor(barFill(bar));
    context.fillRect(box);
    context.setFillColor(hairline());
    // The hairline fills the last half point inside the bar, at the bottom because the content
    // lies below; the toolbar and the tab bar have theirs at the top.
    context.fillRect(CGRectMake(box.origin.x, CGRectGetMaxY(box) - 0.5, box.size.width, 0.5));
}

void drawBackButton(CGContext& context, UINavigationBackButton& button) {
    CGRect box = button.bounds();
    // The tip is 4 points in, so the 2.5-point line with its round join stays inside the button's
    // left edge.
    drawChevron(context, CGPointMake(box.origin.x + 4, CGRectGetMidY(box)), 20, true, 2.5, button.currentTitleColor());
}

// The platform's light bar unless the toolbar has a colour of its own; its items are subviews.
void drawToolbar(CGContext& context, UIToolbar& bar) {
    const CGRect box = bar.bounds();
    // Filling here would paint over the toolbar's own background colour.
    if (!bar.backgroundColor()) {
        context.setFillColor(UIColor::colorWithWhite(0.97, 1));
        context.fillRect(box);
    }
    context.setFillColor(hairline());
    context.fillRect(CGRectMake(box.origin.x, box.origin.y, box.size.width, 0.5));
}

// Each item in its share of the width: the image above, the title below.
// The selected item's image is a template in the bar's tint; the others show
// their image as it is and a grey title. A badge sits at the image's corner.
void drawTabBar(CGContext& context, UITabBar& bar) {
    CGRect box = bar.bounds();
    context.setFillColor(bar.barTintColor() ? bar.barTintColor() : UIColor::colorWithWhite(0.98, 1));
    context.fillRect(box);
    context.setFillColor(hairline());
    context.fillRect(CGRectMake(box.origin.x, box.origin.y, box.size.width, 0.5));
    const auto& items = bar.items();
    auto grey = UIColor::colorWithWhite(0.56, 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // An empty entry is skipped but keeps its index, so the other items stay in their own
        // slots.
        if (!item) continue;
        CGRect slot = bar.itemRect(i);
        // The item's rectangle is taken as relative to the bar's corner and is moved by the
        // bounds' origin.
        slot.origin.x += box.origin.x;
        slot.origin.y += box.origin.y;
        bool selected = item == bar.selectedItem();
        // Being disabled comes before being selected, so a disabled item is pale even when it is
        // the selected one.
        auto colour = !item->isEnabled() ? UIColor::colorWithWhite(0.8, 1) : selected ? bar.tintColor() : grey;
        constexpr CGFloat kImageSide = 25, kTop = 5;
        CGRect imageBox = CGRectMake(CGRectGetMidX(slot) - kImageSide / 2, slot.origin.y + kTop, kImageSide, kImageSide);
        auto image = selected && item->selectedImage() ? item->selectedImage() : item->image();
        if (image) {
            CGRect place = placeImage(image->size(), imageBox, UIViewContentModeScaleAspectFit);
            // Fitting alone would enlarge small images: one of 10 by 10 stays that size in the
            // centre, while one of 50 by 25 is shrunk to 25 by 12.5.
            if (image->size().width <= kImageSide && image->size().height <= kImageSide)
                place = placeImage(image->size(), imageBox, UIViewContentModeCenter);
            if (selected)
                context.drawTemplateImageInRect(*image, place, colour);
            else
                context.drawImageInRect(*image, place);
        }
        if (!item->title().empty()) {
            // The item's title attributes where set: the normal font, and the
            // colour of the item's state.
            const auto normal = item->titleTextAttributesForState(UIControlStateNormal);
            const auto own = item->titleTextAttributesForState(selected ? UIControlStateSelected : UIControlStateNormal);
            auto font = attributeIn<UIFont>(normal, NSFontAttributeName);
            // A disabled item ignores its own title colour, which would otherwise hide the pale
            // one.
            auto ownColour = item->isEnabled() ? attributeIn<UIColor>(own, NSForegroundColorAttributeName) : nullptr;
            TextStyle style;
            style.font = font ? font : UIFont::systemFontOfSize(10);
            style.color = ownColour ? ownColour : colour;
            style.alignment = NSTextAlignment::Center;
            style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
            // The image box ends 30 points below the top (5 of margin and 25 of image), so the
            // title at 33 leaves a gap of 3.
            context.drawTextInRect(item->title(), CGRectMake(slot.origin.x + 2, slot.origin.y + 33, slot.size.width - 4, 14),
                                   style);
        }
        if (item->badgeValue()) {
            TextStyle style;
            style.font = UIFont::systemFontOfSize(12);
            style.color = UIColor::whiteColor();
            style.alignment = NSTextAlignment::Center;
            // The minimum of 18 equals the badge's height, so with the corner radius of 9 a short
            // value gets a circle. A text 20 wide gives a badge of 30.
            CGFloat width = std::max<CGFloat>(18, TextLayout(*item->badgeValue(), style, 0, false).size().width + 10);
            // The left edge stays 6 points inside the image box, so a longer value grows to the
            // right and does not cover more of the image.
            CGRect badge = CGRectMake(CGRectGetMaxX(imageBox) - 6, imageBox.origin.y - 3, width, 18);
            context.setFillColor(UIColor::colorWithRed(1, 0.23, 0.19, 1));
            context.fillRoundedRect(badge, 9);
            drawCentredText(context, *item->badgeValue(), badge, style, 1);
        }
    }
}

// The standard accessories, in the room right of the content view; a view of
// the caller's own takes their place (it is a subview).
void drawCellAccessory(CGContext& context, UITableViewCell& cell) {
    if (cell.accessoryView()) return;
    CGRect box = cell.bounds();
    // Accessories are placed leftwards from this edge, one margin in from the cell's right side.
    CGFloat right = CGRectGetMaxX(box) - UITableViewCell::kMargin;
    CGFloat middle = CGRectGetMidY(box);
    switch (cell.accessoryType()) {
        case UITableViewCellAccessoryDisclosureIndicator:
            drawChevron(context, CGPointMake(right, middle), 13, false, 2, UIColor::colorWithWhite(0.78, 1));
            break;
        case UITableViewCellAccessoryCheckmark: {
            context.setStrokeColor(cell.tintColor());
            context.setLineWidth(2);
            context.beginPath();
            // The tick is 14 wide, from its short arm at the left, down 5 points and then up to 6
            // above the middle at the right edge.
            context.moveToPoint(right - 14, middle);
            context.addLineToPoint(right - 9, middle + 5);
            context.addLineToPoint(right, middle - 6);
            context.strokePath();
            break;
        }
        case UITableViewCellAccessoryDetailButton:
        case UITableViewCellAccessoryDetailDisclosureButton: {
            CGFloat x = right;
            if (cell.accessoryType() == UITableViewCellAccessoryDetailDisclosureButton) {
                drawChevron(context, CGPointMake(right, middle), 13, false, 2, UIColor::colorWithWhite(0.78, 1));
                // The ring moves left to make room for the chevron: with the right edge at 300 the
                // chevron covers 293.5 to 300 and the ring 258 to 280.
                x -= 20;
            }
            drawInfoGlyph(context, CGRectMake(x - 22, middle - 11, 22, 22), cell.tintColor());
            break;
        }
        default: break;
    }
}

// A hairline under each row in the table's separator colour, from its
// separator inset; in grouped tables not under a section's last row.
void drawSeparators(CGContext& context, UITableView& table) {
    if (table.separatorStyle() == UITableViewCellSeparatorStyleNone) return;
    const auto color = table.separatorColor();
    // A missing or fully transparent colour would draw nothing visible, so the rows need not be
    // visited.
    if (!color || color->alpha() <= 0) return;
    const UIEdgeInsets inset = table.separatorInset();
    context.setFillColor(color);
    for (const auto& path : table.indexPathsForVisibleRows()) {
        auto cell = table.cellForRowAtIndexPath(path);
        if (!cell || cell->isHidden()) continue;
        // Rows count from 0, so the last one is the section's row count less 1. Every style other
        // than plain is treated as grouped.
        if (table.style() != UITableViewStylePlain && path.row == table.numberOfRowsInSection(path.section) - 1)
            continue;
        // The cell's frame is already in the table's coordinates, so the lines follow the rows as
        // they scroll.
        const CGRect row = cell->frame();
        const CGFloat width = row.size.width - inset.left - inset.right;
        // In a row 320 wide with a left inset of 15 and none on the right, the line starts at 15
        // and is 305 wide, in the row's last half point. Insets that use up the whole width leave
        // no line.
        if (width > 0) context.fillRect(CGRectMake(row.origin.x + inset.left, CGRectGetMaxY(row) - 0.5, width, 0.5));
    }
}

// The track in the on tint (the platform's green) or light grey, and the white thumb at its end.
void drawSwitch(CGContext& context, UISwitch& control) {
    const CGRect box = control.bounds();
    const CGFloat height = box.size.height;
    auto on = control.onTintColor() ? control.onTintColor() : UIColor::colorWithRed(0.20, 0.78, 0.35, 1);
    context.setFillColor(control.isOn() ? on : UIColor::colorWithWhite(0.88, 1));
    context.fillRoundedRect(box, height / 2);
    const CGFloat inset = 2;
    const CGFloat side = height - 2 * inset;
    // In a control of 51 by 31 the thumb is 27 wide; its left edge is at 2 when off and at 22 when
    // on, so a margin of 2 remains on either side.
    const CGFloat x = control.isOn() ? CGRectGetMaxX(box) - inset - side : box.origin.x + inset;
    context.setFillColor(control.thumbTintColor() ? control.thumbTintColor() : UIColor::whiteColor());
    context.fillRoundedRect(CGRectMake(x, box.origin.y + inset, side, side), side / 2);
}

}  // namespace

void drawViewContents(CGContext& context, UIView& view) {
    // The first matching type wins and a view matching none draws nothing. A type derived from
    // another in this chain must therefore be tested before its base or inside its base's branch,
    // as the back button is within the button's.
    if (auto* label = dynamic_cast<UILabel*>(&view)) {
        drawLabel(context, *label);
    } else if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
        drawImageView(context, *imageView);
    } else if (auto* button = dynamic_cast<UIButton*>(&view)) {
        // The background image is stretched over the whole button and comes first, so the chevron
        // or info glyph lies on top.
        if (auto background = button->currentBackgroundImage()) context.drawImageInRect(*background, button->bounds());
        if (auto* back = dynamic_cast<UINavigationBackButton*>(button)) drawBackButton(context, *back);
        // An info button has no image of its own: the platform draws its glyph, 22 points, centred.
        if (button->buttonType() == UIButtonTypeInfoLight || button->buttonType() == UIButtonTypeInfoDark) {
            const CGRect box = button->bounds();
            // The 2 points taken off leave 1 on each side, enough for the ring's stroke, which
            // reaches 0.75 outside. A button of 2 points or less in either direction gets no
            // glyph.
            const CGFloat side = std::min<CGFloat>({22, box.size.width - 2, box.size.height - 2});
            if (side > 0)
                drawInfoGlyph(context,
                              CGRectMake(CGRectGetMidX(box) - side / 2, CGRectGetMidY(box) - side / 2, side, side),
                              button->isEnabled() ? button->tintColor() : UIColor::colorWithWhite(0.5, 0.5));
        }
    } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
        drawTextField(context, *field);
    } else if (auto* textView = dynamic_cast<UITextView*>(&view)) {
        drawTextView(context, *textView);
    } else if (auto* bar = dynamic_cast<UINavigationBar*>(&view)) {
        drawNavigationBar(context, *bar);
    } else if (auto* tabBar = dynamic_cast<UITabBar*>(&view)) {
        drawTabBar(context, *tabBar);
    } else if (auto* control = dynamic_cast<UISwitch*>(&view)) {
        drawSwitch(context, *control);
    } else if (auto* picker = dynamic_cast<UIDatePicker*>(&view)) {
        drawDatePicker(context, *picker);
    } else if (auto* toolbar = dynamic_cast<UIToolbar*>(&view)) {
        drawToolbar(context, *toolbar);
    } else if (auto* glyph = dynamic_cast<SearchGlyphView*>(&view)) {
        drawMagnifier(context, *glyph);
    }
}

void drawViewOverlay(CGContext& context, UIView& view) {
    // These tests are independent of one another, unlike the chain in drawViewContents.
    if (auto* cell = dynamic_cast<UITableViewCell*>(&view)) drawCellAccessory(context, *cell);
    if (auto* table = dynamic_cast<UITableView*>(&view)) drawSeparators(context, *table);
    // A navigation bar's background reaches up behind the status bar, so the
    // strip there has the bar's colour whatever screen is shown.
    if (dynamic_cast<UILayoutContainerView*>(&view)) {
        for (const auto& subview : view.subviews()) {
            auto bar = std::dynamic_pointer_cast<UINavigationBar>(subview);
            // A bar at the very top leaves no strip to fill, and a hidden or fully transparent one
            // must not leave its colour behind.
            if (!bar || bar->isHidden() || bar->alpha() <= 0 || bar->frame().origin.y <= 0) continue;
            context.setFillColor(barFill(*bar));
            // For a bar whose frame starts at 20, this fills the 20 points above it across the
            // container's whole width, even if the bar is narrower.
            context.fillRect(CGRectMake(0, 0, view.bounds().size.width, bar->frame().origin.y));
        }
    }
}
