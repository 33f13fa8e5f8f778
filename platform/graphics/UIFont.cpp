/*
 * Turns a font name and a size into a UIFont by looking the name up in FontRegistry. Each factory
 * ends in make, where a bad size or an unknown name becomes nullptr; the system font factories
 * replace a bad size before they get there, while fontWithName and fontWithSize pass it on.
 */
#include "platform/graphics/UIFont.h"

#include <cmath>

UIFont::UIFont(Token, std::string fontName, std::string familyName, FontFace face, CGFloat pointSize)
    : fontName_(std::move(fontName)),
      familyName_(std::move(familyName)),
      face_(std::move(face)),
      pointSize_(pointSize) {}

std::shared_ptr<UIFont> UIFont::make(const std::string& fontName, CGFloat pointSize) {
    if (!std::isfinite(pointSize) || pointSize <= 0) return nullptr;
    // Both lookups have to succeed, since the font keeps its own face and family name. The name
    // stored is the one asked for, which fontWithSize looks up again.
    auto face = FontRegistry::faceForName(fontName);
    auto family = FontRegistry::familyForName(fontName);
    if (!face || !family) return nullptr;
    return std::make_shared<UIFont>(Token{}, fontName, *family, *face, pointSize);
}

std::shared_ptr<UIFont> UIFont::fontWithName(const std::string& fontName, CGFloat pointSize) {
    return make(fontName, pointSize);
}

namespace {
// The system font is never nil; a size that cannot be drawn becomes the
// platform's default text size instead.
CGFloat drawableSize(CGFloat pointSize) {
    // The finite test is needed for infinity, which would pass the comparison with 0.
    return std::isfinite(pointSize) && pointSize > 0 ? pointSize : 12;
}
}  // namespace

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat pointSize) {
    return make(FontRegistry::systemFontName(), drawableSize(pointSize));
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(CGFloat pointSize) {
    return make(FontRegistry::boldSystemFontName(), drawableSize(pointSize));
}

std::vector<std::string> UIFont::familyNames() { return FontRegistry::familyNames(); }

std::vector<std::string> UIFont::fontNamesForFamilyName(const std::string& familyName) {
    return FontRegistry::fontNamesForFamilyName(familyName);
}

std::shared_ptr<UIFont> UIFont::fontWithSize(CGFloat pointSize) const { return make(fontName_, pointSize); }
