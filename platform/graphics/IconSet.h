#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIGeometry.h"

class UIImage;
enum class VehicleSilhouette : int;

// The application's artwork is not available here; its images are drawn from
// the Material Design icons font (Apache-2.0, Debian package
// fonts-material-design-icons-iconfont). Each image name the screens ask for
// maps to one glyph (or a drawn vehicle side view), a size in points and a colour.
class IconSet {
public:
    struct Icon {
        char32_t glyph;   // the font's code point
        CGSize size;      // points
        std::uint32_t rgb;  // 0xRRGGBB
        bool badge = false;  // white glyph on a rounded square of the colour (application icons)
        // Drawn in its place: a vehicle type's side view, which the font has none of.
        std::optional<VehicleSilhouette> silhouette = std::nullopt;
    };

    // The icon for an image name, with or without ".png"/".jpg" and "@2x"/"@3x";
    // nothing for a name with no icon.
    static std::optional<Icon> iconForName(const std::string& name);
    // The icon drawn at `scale` (the main screen's when 0); nullptr for a name
    // with no icon, or when the icon font is not installed.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name, CGFloat scale = 0);
    // Whether the icon font is installed.
    static bool available();
};
