/*
 * Does the rectangle arithmetic for layout and hit testing, plus the text form of the geometry
 * types. Most helpers first pass their rectangles through CGRectStandardize, so a negative width
 * or height still gives a proper left, top, right and bottom edge. CGRectIsEmpty and
 * UIEdgeInsetsInsetRect instead read the fields as they stand. Arguments are taken by value, so
 * the caller's rectangle never changes.
 */
#include "platform/ui/UIGeometry.h"

#include <algorithm>
#include <ostream>

CGRect CGRectStandardize(CGRect rect) {
    if (rect.size.width < 0) {
        // The origin must move while the width is still negative: x 10 with width -4 becomes x 6
        // with width 4, covering the same span.
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

CGFloat CGRectGetMinX(CGRect rect) { return CGRectStandardize(rect).origin.x; }
CGFloat CGRectGetMinY(CGRect rect) { return CGRectStandardize(rect).origin.y; }
CGFloat CGRectGetWidth(CGRect rect) { return CGRectStandardize(rect).size.width; }
CGFloat CGRectGetHeight(CGRect rect) { return CGRectStandardize(rect).size.height; }
CGFloat CGRectGetMidX(CGRect rect) { return CGRectGetMinX(rect) + CGRectGetWidth(rect) / 2; }
CGFloat CGRectGetMidY(CGRect rect) { return CGRectGetMinY(rect) + CGRectGetHeight(rect) / 2; }
CGFloat CGRectGetMaxX(CGRect rect) { return CGRectGetMinX(rect) + CGRectGetWidth(rect); }
CGFloat CGRectGetMaxY(CGRect rect) { return CGRectGetMinY(rect) + CGRectGetHeight(rect); }

// Compares with exactly zero, so a negative width is not empty; it stands for a real area once
// standardised.
bool CGRectIsEmpty(CGRect rect) { return rect.size.width == 0 || rect.size.height == 0; }

CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy) {
    CGRect r = CGRectStandardize(rect);
    CGFloat width = r.size.width - 2 * dx;
    CGFloat height = r.size.height - 2 * dy;
    // Ten by ten inset by 6 each way would be -2 wide, so the result is a zero-sized rectangle at
    // the middle, {5, 5}. An inset of exactly 5 still takes the normal path.
    if (width < 0 || height < 0) return CGRectMake(CGRectGetMidX(r), CGRectGetMidY(r), 0, 0);
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, width, height);
}

CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy) {
    CGRect r = CGRectStandardize(rect);
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

bool CGRectContainsPoint(CGRect rect, CGPoint point) {
    CGRect r = CGRectStandardize(rect);
    // With half-open edges, rectangles side by side never both claim a point: x 10 belongs to the
    // one spanning 10 to 20, not to the one spanning 0 to 10.
    return point.x >= r.origin.x && point.x < CGRectGetMaxX(r) && point.y >= r.origin.y && point.y < CGRectGetMaxY(r);
}

bool CGRectIntersectsRect(CGRect a, CGRect b) {
    CGRect r = CGRectStandardize(a);
    CGRect s = CGRectStandardize(b);
    if (CGRectIsEmpty(r) || CGRectIsEmpty(s)) return false;
    // The overlap runs from the larger minimum to the smaller maximum; the strict comparison
    // rejects 0 to 10 against 10 to 20, as 10 < 10 is false.
    return std::max(r.origin.x, s.origin.x) < std::min(CGRectGetMaxX(r), CGRectGetMaxX(s)) &&
           std::max(r.origin.y, s.origin.y) < std::min(CGRectGetMaxY(r), CGRectGetMaxY(s));
}

CGRect CGRectUnion(CGRect a, CGRect b) {
    CGRect r = CGRectStandardize(a);
    CGRect s = CGRectStandardize(b);
    // Without these two returns an empty rectangle at the origin would stretch the result to {0,
    // 0}. When both are empty, the second one comes back.
    if (CGRectIsEmpty(r)) return s;
    if (CGRectIsEmpty(s)) return r;
    CGFloat minX = std::min(r.origin.x, s.origin.x);
    CGFloat minY = std::min(r.origin.y, s.origin.y);
    CGFloat maxX = std::max(CGRectGetMaxX(r), CGRectGetMaxX(s));
    CGFloat maxY = std::max(CGRectGetMaxY(r), CGRectGetMaxY(s));
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

bool CGRectContainsRect(CGRect outer, CGRect inner) {
    CGRect r = CGRectStandardize(outer);
    CGRect s = CGRectStandardize(inner);
    return s.origin.x >= r.origin.x && s.origin.y >= r.origin.y && CGRectGetMaxX(s) <= CGRectGetMaxX(r) &&
           CGRectGetMaxY(s) <= CGRectGetMaxY(r);
}

// Nothing is clamped: width 10 with left and right margins of 6 gives width -2.
CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets) {
    return CGRectMake(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      rect.size.width - insets.left - insets.right, rect.size.height - insets.top - insets.bottom);
}

std::ostream& operator<<(std::ostream& out, const CGPoint& point) {
    return out << '{' << point.x << ", " << point.y << '}';
}
std::ostream& operator<<(std::ostream& out, const CGSize& size) {
    return out << '{' << size.width << ", " << size.height << '}';
}
std::ostream& operator<<(std::ostream& out, const CGRect& rect) {
    return out << '{' << rect.origin << ", " << rect.size << '}';
}
std::ostream& operator<<(std::ostream& out, const UIEdgeInsets& insets) {
    return out << '{' << insets.top << ", " << insets.left << ", " << insets.bottom << ", " << insets.right << '}';
}
