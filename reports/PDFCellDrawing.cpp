#include "reports/PDFCellDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIColor.h"

namespace {
// Report tables repeat their texts (places, vehicles, amounts, headings) row
// after row: each text of a style and width is laid out once, then measured
// and drawn from that one layout wherever it recurs.
class CellLayouts {
public:
    const TextLayout& layout(const std::string& text, const TextStyle& style, CGFloat width) {
        // The sizes' bytes, not their decimal texts (formatting numbers cost as
        // much as the look-up), first, as they have a fixed length; a font name
        // holds no line break.
        std::string key;
        auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
        append(style.font ? style.font->pointSize() : CGFloat(0));
        append(static_cast<int>(style.alignment));
        append(width);
        if (style.font) key += style.font->fontName();
        key += '\n';
        key += text;
        auto found = layouts_.find(key);
        if (found != layouts_.end()) return *found->second;
        // Bounded: a report of thousands of distinct texts, or of long ones,
        // keeps no more than this.
        if (layouts_.size() >= kLimit || keptBytes_ + text.size() > kByteLimit) clear();
        auto made = std::make_unique<TextLayout>(text, style, width, true);
        bytesLaidOut_ += text.size();
        keptBytes_ += text.size();
        return *layouts_.emplace(std::move(key), std::move(made)).first->second;
    }
    void clear() {
        layouts_.clear();
        keptBytes_ = 0;
    }
    std::size_t bytesLaidOut() const { return bytesLaidOut_; }

private:
    static constexpr std::size_t kLimit = 2048;
    static constexpr std::size_t kByteLimit = 256 * 1024;
    std::unordered_map<std::string, std::unique_ptr<TextLayout>> layouts_;
    std::size_t bytesLaidOut_ = 0;
    std::size_t keptBytes_ = 0;
};

thread_local CellLayouts cellLayouts;
}  // namespace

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

namespace {
std::shared_ptr<FieldAttribute> attributesOf(const DataSizePair& cell) {
    return cell.fieldAttr_ ? cell.fieldAttr_ : std::make_shared<FieldAttribute>();
}

// The fill inside the cell's 1-point margin.
CGRect fillFrame(CGRect frame) {
    return CGRectMake(frame.origin.x + 1, frame.origin.y + 1, frame.size.width - 2, frame.size.height - 2);
}

// The cell's text laid out as drawn (leading space and indents included,
// wrapped at the cell's width) and set for the context's target, so every
// line that is measured is also drawn, and set once for both.
const TextLayout& cellTextLayout(CGContext& context, const DataSizePair& cell, const FieldAttribute& attr, CGFloat width) {
    const TextLayout& layout =
        cellLayouts.layout(" " + cell.data_, reportTextStyle(attr.font_, attr.text_color_, attr.alignment_), width);
    layout.prepareFor(context.cairo());
    return layout;
}

// `run`, when given, gathers the text to be shown with others; a text it
// cannot take is drawn at once.
void drawCellText(CGContext& context, const DataSizePair& cell, const FieldAttribute& attr, CGRect frame,
                  GlyphRun* run = nullptr) {
    CGFloat x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    const TextLayout& layout = cellTextLayout(context, cell, attr, w);
    const CGFloat t = layout.size().height;
    // Centred; a text taller than its cell (one taller than a whole page)
    // starts at the cell's top and shows the lines that fit.
    const CGFloat shown = std::min(t, h);
    CGRect box = CGRectMake(x, y + (h - shown) / 2, w, shown);
    auto color = attr.text_color_;
    if (run) {
        auto ink = color ? color : UIColor::blackColor();
        GlyphRun::Color rgba{ink->red(), ink->green(), ink->blue(), ink->alpha()};
        if (run->add(context.cairo(), layout, box.origin, shown > 0 ? shown : INFINITY, rgba)) return;
    }
    context.drawTextLayout(layout, box, color);
}

bool sameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->red() == b->red() && a->green() == b->green() && a->blue() == b->blue() && a->alpha() == b->alpha();
}
}  // namespace

void drawReportCell(CGContext& context, const DataSizePair& cell, CGRect frame) {
    auto attr = attributesOf(cell);
    context.setFillColor(attr->bg_color_);
    context.fillRect(fillFrame(frame));
    drawCellText(context, cell, *attr, frame);
}

void drawReportRow(CGContext& context, const std::vector<std::pair<const DataSizePair*, CGRect>>& cells) {
    // Each run of cells of one background colour is filled as one shape: the
    // page then holds a fill a row rather than a fill a cell, and every
    // operation on a page costs the document writer as much again.
    for (std::size_t first = 0; first < cells.size();) {
        auto color = attributesOf(*cells[first].first)->bg_color_;
        context.setFillColor(color);
        context.beginPath();
        std::size_t end = first;
        for (; end < cells.size() && sameColor(attributesOf(*cells[end].first)->bg_color_, color); ++end)
            context.addRect(fillFrame(cells[end].second));
        context.fillPath();
        first = end;
    }
    // The texts as one operation for each font and colour in the row.
    GlyphRun run;
    for (const auto& [cell, frame] : cells) drawCellText(context, *cell, *attributesOf(*cell), frame, &run);
    context.showGlyphRun(run);
}

std::int32_t reportCellHeight(CGContext& context, const DataSizePair& cell, CGFloat width) {
    const CGFloat t = cellTextLayout(context, cell, *attributesOf(cell), width).size().height;
    return t > 0 ? static_cast<std::int32_t>(std::ceil(t + 2 * kReportCellPadding)) : 0;
}

std::size_t reportCellFittingBytes(CGContext& context, const DataSizePair& cell, CGFloat width, CGFloat height) {
    const TextLayout& layout = cellTextLayout(context, cell, *attributesOf(cell), width);
    const CGFloat room = height - 2 * kReportCellPadding;
    if (layout.size().height <= room || layout.lineCount() < 2) return cell.data_.size();
    // The first line not whole within the room starts left of its top; the
    // layout's text begins with the space the cell adds.
    std::size_t next = layout.byteAt(CGPointMake(-1, std::max<CGFloat>(room, 0)));
    if (next <= 1) next = layout.lineAt(1).second;
    return std::min(cell.data_.size(), next > 0 ? next - 1 : 0);
}

namespace {
// The byte where the character holding `byte` starts.
std::size_t characterStartAt(const std::string& text, std::size_t byte) {
    while (byte > 0 && byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80) --byte;
    return std::min(byte, text.size());
}

void dropTrailingSpaces(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
}
}  // namespace

std::string reportCellTextBounded(const std::string& text) {
    if (text.size() <= kReportCellMaxBytes) return text;
    std::string shown = text.substr(0, characterStartAt(text, kReportCellMaxBytes));
    dropTrailingSpaces(shown);
    return shown + kReportCutMark;
}

std::string reportCellTextWithin(CGContext& context, const DataSizePair& cell, CGFloat width, CGFloat height) {
    DataSizePair probe = cell;
    probe.data_ = reportCellTextBounded(cell.data_);
    if (reportCellHeight(context, probe, width) <= height) return probe.data_;
    // The lines that fit whole, then the mark after their last character;
    // where the mark makes the last line wrap, characters give way to it.
    std::string shown = probe.data_.substr(0, reportCellFittingBytes(context, probe, width, height));
    for (;;) {
        dropTrailingSpaces(shown);
        probe.data_ = shown + kReportCutMark;
        if (shown.empty() || reportCellHeight(context, probe, width) <= height) return probe.data_;
        shown.erase(characterStartAt(shown, shown.size() - 1));
    }
}

void forgetReportCellLayouts() { cellLayouts.clear(); }

std::size_t reportTextBytesLaidOut() { return cellLayouts.bytesLaidOut(); }
