/*
 * Builds a fixed palette through two helpers that turn channel values of 0 to 255 into the 0 to 1
 * range the colour class takes. Charity and pending use one shade for both text and strip; for the
 * other types the text is darker than the strip.
 */
#include "shell/controls/MileConstants.h"

namespace {
// The divisor is a double, so 51 becomes 0.2; an integer divisor would give 0 for every value
// below 255.
MileConstants::Color rgb(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}
// One white value stands for equal red, green and blue: 204 becomes 0.8.
MileConstants::Color grey(int white) { return UIColor::colorWithWhite(white / 255.0, 1); }
}  // namespace

MileConstants::Color MileConstants::businessTextColor() { return rgb(51, 133, 204); }
MileConstants::Color MileConstants::businessStripColor() { return rgb(57, 149, 230); }
MileConstants::Color MileConstants::personalTextColor() { return rgb(142, 80, 229); }
MileConstants::Color MileConstants::personalStripColor() { return rgb(155, 87, 250); }
MileConstants::Color MileConstants::medicalTextColor() { return rgb(34, 191, 191); }
MileConstants::Color MileConstants::medicalStripColor() { return rgb(39, 214, 214); }
MileConstants::Color MileConstants::charityTextColor() { return rgb(255, 102, 178); }
MileConstants::Color MileConstants::charityStripColor() { return rgb(255, 102, 178); }
MileConstants::Color MileConstants::noneTextColor() { return grey(100); }
MileConstants::Color MileConstants::noneStripColor() { return grey(204); }
MileConstants::Color MileConstants::pendingTextColor() { return grey(150); }
MileConstants::Color MileConstants::pendingStripColor() { return grey(150); }
