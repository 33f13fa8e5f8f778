/*
 * Asks a data source for values, turns them into slices with angles, texts and label views, and
 * paints the slices with cairo. reloadData does the asking and computing and keeps the result;
 * drawRect only paints the kept slices, so a new start angle or a changed value shows after the
 * next reloadData. Slices and labels are kept index for index, also where a label is hidden. When
 * nothing visible but the values changed, the existing labels are reused.
 */
#include "platform/charts/PieChart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr CGFloat kLabelWidth = 50;
constexpr CGFloat kLabelHeight = 20;
constexpr CGFloat kLabelGap = 4;  // between the pie and a label set outside it

// Each share is rounded on its own, so the printed figures need not add up to 100: three equal
// slices each read "33%".
std::string percentText(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}
}  // namespace

PieChart::PieChart(CGRect frame) : UIView(frame) {
    setOpaque(false);
    labelColor_ = UIColor::whiteColor();
}

CGFloat PieChart::pieRadius() const {
    const CGSize size = bounds().size;
    return std::min(size.width, size.height) / 2;
}

CGPoint PieChart::pieCenter() const {
    const CGRect b = bounds();
    return CGPointMake(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
}

namespace {
// The pointer test also covers two missing colours; a missing colour never equals a present one.
bool sameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    return a == b || (a && b && *a == *b);
}

// The value is left out on purpose: values 1 and 3 give the same angles as 2 and 6, so the picture
// need not be rebuilt.
bool sameLook(const PieChart::Slice& a, const PieChart::Slice& b) {
    return a.index == b.index && a.startAngle == b.startAngle && a.endAngle == b.endAngle && a.text == b.text &&
           sameColor(a.color, b.color);
}
}  // namespace

void PieChart::reloadData() {
    auto source = dataSource();
    // Without a data source the count is 0, so neither loop below touches the null source and the
    // chart ends up empty.
    const long count = source ? source->numberOfSlicesInPieChart(*this) : 0;
    std::vector<Slice> candidates;
    double total = 0;
    for (long i = 0; i < count; ++i) {
        const double value = source->valueForSliceAtIndex(*this, i);
        // A slice must have a positive size; NaN and negative values are left out.
        if (!(value > 0) || !std::isfinite(value)) continue;
        // The slice keeps its index in the data source, not its place among the slices: values 5,
        // 0, 3 give slices with indexes 0 and 2.
        candidates.push_back(Slice{i, value, 0, 0, source->colorForSliceAtIndex(*this, i), ""});
        total += value;
    }
    // Finite values can still add up to infinity, which would make their shares 0; such a chart
    // shows no slices.
    if (!(total > 0) || !std::isfinite(total)) candidates.clear();
    double angle = startPieAngle_;
    for (auto& slice : candidates) {
        const double share = slice.value / total;
        slice.startAngle = angle;
        // Values 1 and 3 from start angle 0 give a first slice from 0 to π/2 and a second from
        // there to 2π.
        slice.endAngle = angle + share * 2 * M_PI;
        angle = slice.endAngle;
        const std::string own = source->textForSliceAtIndex(*this, slice.index);
        slice.text = !own.empty() ? own : showPercentage_ ? percentText(share) : "";
    }
    // A chart reloaded at every live step mostly shows the same shares: when
    // the slices and their labels' place and look are as last made, only the
    // values change and the labels stay.
    const LabelLook look{pieCenter(), labelRadius_ > 0 ? labelRadius_ : pieRadius() * 2 / 3, labelColor_, labelFont_};
    // The look holds its colour and font as pointers, so a new object of an equal label colour
    // still rebuilds the labels, while slice colours are compared by value.
    if (drawnLook_ && *drawnLook_ == look && candidates.size() == slices_.size() &&
        std::equal(candidates.begin(), candidates.end(), slices_.begin(), sameLook)) {
        slices_ = std::move(candidates);
        setNeedsDisplay();
        return;
    }
    drawnLook_ = look;
    // The old labels must leave the view before the list is cleared, or they would stay on the
    // chart beneath the new ones.
    for (const auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    slices_.clear();
    for (auto& slice : candidates) {
        const double middle = (slice.startAngle + slice.endAngle) / 2;
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, kLabelWidth, kLabelHeight));
        label->setText(slice.text);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setBackgroundColor(UIColor::clearColor());
        label->setTextColor(labelColor_);
        if (labelFont_) label->setFont(labelFont_);
        label->setUserInteractionEnabled(false);
        const CGSize text = label->sizeThatFits(CGSizeMake(kLabelWidth, kLabelHeight));
        // A label set outside the pie keeps its whole text clear of the ring:
        // a wide one ("100%") beside the pie moves out by its half width.
        double radius = look.radius;
        if (radius > pieRadius()) {
            // Half the text's extent along the direction from the centre. With a pie radius of 50
            // and a text 40 wide at angle 0, reach is 20 and the label's centre moves out to at
            // least 74, so the text starts 4 beyond the ring.
            const double reach = std::abs(std::cos(middle)) * text.width / 2 + std::abs(std::sin(middle)) * text.height / 2;
            radius = std::max(radius, pieRadius() + kLabelGap + reach);
        }
        label->setFrame(CGRectMake(look.centre.x + radius * std::cos(middle) - kLabelWidth / 2,
                                   look.centre.y + radius * std::sin(middle) - kLabelHeight / 2, kLabelWidth,
                                   kLabelHeight));
        // A thin slice's label would sit on its neighbour's: it is left hidden.
        const CGRect inked = CGRectInset(label->frame(), (kLabelWidth - text.width) / 2, (kLabelHeight - text.height) / 2);
        // Only labels still shown count. If the second overlaps the first and the third overlaps
        // only the second, the second is hidden and the third stays.
        for (const auto& shown : labels_) {
            if (shown->isHidden()) continue;
            const CGSize other = shown->sizeThatFits(CGSizeMake(kLabelWidth, kLabelHeight));
            const CGRect otherInked =
                CGRectInset(shown->frame(), (kLabelWidth - other.width) / 2, (kLabelHeight - other.height) / 2);
            if (CGRectIntersectsRect(inked, otherInked)) label->setHidden(true);
        }
        // A hidden label is added as well, so that labels_ and slices_ keep the same length and
        // order.
        addSubview(label);
        labels_.push_back(label);
        slices_.push_back(slice);
    }
    setNeedsDisplay();
}

void PieChart::drawRect(CGContext& context) {
    cairo_t* cr = context.cairo();
    const CGPoint centre = pieCenter();
    const CGFloat radius = pieRadius();
    if (radius <= 0) return;
    if (pieBackgroundColor_) {
        context.setFillColor(pieBackgroundColor_);
        context.beginPath();
        cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
        context.fillPath();
    }
    for (const auto& slice : slices_) {
        context.setFillColor(slice.color ? slice.color : UIColor::colorWithWhite(0.6, 1));
        context.beginPath();
        // Starting at the centre makes cairo_arc draw the first straight edge to the arc's start;
        // closing the path draws the second one back.
        context.moveToPoint(centre.x, centre.y);
        cairo_arc(cr, centre.x, centre.y, radius, slice.startAngle, slice.endAngle);
        context.closePath();
        context.fillPath();
    }
}
