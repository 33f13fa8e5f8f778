/*
 * Arithmetic on 2D affine transforms held as six numbers, with points as row vectors: x' = a·x +
 * c·y + tx and y' = b·x + d·y + ty. Concatenation is the core, and the scale, rotate and translate
 * helpers build a simple matrix and pass it there. The functions take values and return new ones,
 * so no state is shared.
 */
#include "platform/ui/CGAffineTransform.h"

#include <algorithm>
#include <cmath>
#include <ostream>

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty) {
    return CGAffineTransform{a, b, c, d, tx, ty};
}

CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }

// The angle is in radians; a quarter turn takes (1, 0) to (0, 1).
CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
    CGFloat cosine = std::cos(angle);
    CGFloat sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
}

CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }

// Applies t1 first and then t2, so the order matters; t1's translation is itself carried through
// t2's scale and turn.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

// The new step comes before t, as in scale and rotate above, so it is measured in t's own
// coordinates: moving a scale of 2 by 10 gives tx = 20.
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

bool CGAffineTransformIsInvertible(CGAffineTransform t) {
    CGFloat det = t.a * t.d - t.b * t.c;
    // An overflowing or NaN determinant counts as not invertible, as does 0.
    return std::isfinite(det) && det != 0;
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    // Returned unchanged when there is no inverse, so callers who need a true one must test first.
    if (!CGAffineTransformIsInvertible(t)) return t;
    CGFloat det = t.a * t.d - t.b * t.c;
    CGAffineTransform inv{t.d / det, -t.b / det, -t.c / det, t.a / det, 0, 0};
    // Undoes the move in the inverted axes: scale 2 with tx 10 gives a = 0.5 and tx = −5, so 3 →
    // 16 → 3.
    inv.tx = -(t.tx * inv.a + t.ty * inv.c);
    inv.ty = -(t.tx * inv.b + t.ty * inv.d);
    return inv;
}

bool CGAffineTransformIsIdentity(CGAffineTransform t) { return t == CGAffineTransformIdentity; }

bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2) { return t1 == t2; }

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// Translation is left out, and a half turn makes both sides negative.
CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(CGRect rect, CGAffineTransform t) {
    // Gives the upright box around the four moved corners; a 10 × 10 square turned by 45° yields
    // sides of about 14.14. Standardizing first handles negative sizes.
    CGRect r = CGRectStandardize(rect);
    const CGPoint corners[] = {
        r.origin, {CGRectGetMaxX(r), r.origin.y}, {r.origin.x, CGRectGetMaxY(r)}, {CGRectGetMaxX(r), CGRectGetMaxY(r)}};
    // The limits start from a real corner, since starting from 0 would stretch the box to the
    // origin.
    CGPoint first = CGPointApplyAffineTransform(corners[0], t);
    CGFloat minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const CGPoint& corner : corners) {
        CGPoint p = CGPointApplyAffineTransform(corner, t);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

std::ostream& operator<<(std::ostream& out, const CGAffineTransform& t) {
    return out << "[" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", " << t.ty << "]";
}
