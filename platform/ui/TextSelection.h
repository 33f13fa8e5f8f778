#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/ui/NSRange.h"

// The selection of a text being edited, in UTF-16 units: the end it was begun
// at (the anchor) and the end the caret stands at, which moves. Both ends
// together are a caret with nothing selected.
struct TextSelection {
    std::size_t anchor = 0;
    std::size_t caret = 0;

    NSRange range() const {
        const std::size_t start = std::min(anchor, caret);
        return NSRange{start, std::max(anchor, caret) - start};
    }
    bool isEmpty() const { return anchor == caret; }
    // A caret at `index`, nothing selected.
    void placeCaret(std::size_t index) { anchor = caret = index; }
    // The caret moves to `index`, the anchor stays: what lies between is selected.
    void extendTo(std::size_t index) { caret = index; }
    void select(NSRange range) {
        anchor = range.location;
        caret = NSMaxRange(range);
    }
};
