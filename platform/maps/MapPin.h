#pragma once
#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"

class CGContext;
class UIImage;

// A map's pin: a round head with a white eye above the point its tip stands
// on. The map views draw it for their markers; the snapshots' standard pin is
// the same pin as an image.
namespace MapPin {

constexpr CGFloat kRadius = 9;
constexpr CGFloat kHeight = 26;

// The standard red of a pin.
std::shared_ptr<UIColor> standardColor();

void draw(CGContext& context, CGPoint tip, const std::shared_ptr<UIColor>& color);
// The pin in an image just large enough for it (with its white edge), its tip
// at the middle of the bottom edge; at `scale` (the main screen's when 0).
std::shared_ptr<UIImage> image(const std::shared_ptr<UIColor>& color, CGFloat scale = 0);
CGSize imageSize();

}  // namespace MapPin
