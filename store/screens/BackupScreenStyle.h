#pragma once
#include <memory>

class UIView;
class UIViewController;

// The look the backup and restore screens share.
namespace BackupScreenStyle {

// Black shadow, offset 0 x 2, radius 3, opacity 0.07 (the list's table and the panels).
void setShadow(UIView& view);
// The shadow and a corner radius of 5.
void stylePanel(UIView& view);
// A ZVBackButton titled "Back", 80 points wide and as high as the navigation
// bar, as the left bar item; it pops the screen.
void addBackButton(UIViewController& controller);

}  // namespace BackupScreenStyle
