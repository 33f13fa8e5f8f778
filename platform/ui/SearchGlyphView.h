#pragma once
#include <memory>

#include "platform/ui/UIView.h"

// The magnifier a search field shows left of its text. It has no image: the
// renderer draws the glyph, a ring with a handle, in `glyphColor` centred in
// its bounds.
class SearchGlyphView : public UIView {
public:
    // The glyph's side, in points.
    static constexpr CGFloat kGlyphSide = 15;

    explicit SearchGlyphView(CGRect frame) : UIView(frame) { setUserInteractionEnabled(false); }

    // The platform's secondary grey, as in its own search fields.
    static std::shared_ptr<UIColor> glyphColor() { return UIColor::colorWithWhite(0.56, 1); }
};
