/*
 * Works out whether and where a text field shows its clear button. disc builds on room and room on
 * shows, so a hidden button gives zero rectangles from both.
 */
#include "platform/ui/TextFieldClearButton.h"

#include <algorithm>

#include "platform/ui/UITextField.h"

namespace {
constexpr CGFloat kRoomWidth = 28;
constexpr CGFloat kDisc = 17;
}  // namespace

bool TextFieldClearButton::shows(const UITextField& field) {
    return !field.text().empty() && field.showsSideView(field.clearButtonMode());
}

CGRect TextFieldClearButton::room(const UITextField& field) {
    if (!shows(field)) return CGRectZero;
    const CGRect box = field.bounds();
    CGFloat right = box.origin.x + box.size.width;
    if (field.rightView() && field.showsSideView(field.rightViewMode())) right -= field.rightView()->frame().size.width;
    // In a 200-point field with a 30-point right view showing, the room runs from 142 to 170. If
    // only 20 points are left, it narrows to 20.
    const CGFloat width = std::min(kRoomWidth, std::max<CGFloat>(right - box.origin.x, 0));
    return CGRectMake(right - width, box.origin.y, width, box.size.height);
}

CGRect TextFieldClearButton::disc(const UITextField& field) {
    const CGRect area = room(field);
    if (area.size.width <= 0) return CGRectZero;
    // A low field shrinks the disc: a room 28 by 12 gives a side of 12.
    const CGFloat side = std::min({kDisc, area.size.width, area.size.height});
    return CGRectMake(area.origin.x + (area.size.width - side) / 2, area.origin.y + (area.size.height - side) / 2,
                      side, side);
}
