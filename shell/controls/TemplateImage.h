#pragma once
#include <memory>

class UIColor;
class UIImage;

// An image drawn as a template: every pixel takes `color`, keeping its own
// coverage (alpha times the colour's alpha). Nullptr for a null image; the
// image itself for a null colour.
std::shared_ptr<UIImage> templateImageWithColor(const std::shared_ptr<UIImage>& image,
                                                const std::shared_ptr<UIColor>& color);
