#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/UIGeometry.h"

// A font of a given name and size. The name stays the one asked for, so code
// and tests can tell "Avenir-Heavy" from "Verdana-Bold" even though both are
// drawn with a DejaVu face (see FontRegistry).
class UIFont {
    struct Token {};

public:
    UIFont(Token, std::string fontName, std::string familyName, FontFace face, CGFloat pointSize);

    // Nullptr when the name is missing on this system, or the size is not a
    // positive finite number.
    static std::shared_ptr<UIFont> fontWithName(const std::string& fontName, CGFloat pointSize);
    // Never nullptr: a size that is not positive gives 12 points.
    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat pointSize);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat pointSize);
    static std::vector<std::string> familyNames();
    static std::vector<std::string> fontNamesForFamilyName(const std::string& familyName);

    const std::string& fontName() const { return fontName_; }
    const std::string& familyName() const { return familyName_; }
    CGFloat pointSize() const { return pointSize_; }
    // The same font at another size (nullptr for a size that is not positive).
    std::shared_ptr<UIFont> fontWithSize(CGFloat pointSize) const;

    // The installed face the text is drawn with.
    const FontFace& face() const { return face_; }

private:
    static std::shared_ptr<UIFont> make(const std::string& fontName, CGFloat pointSize);

    std::string fontName_;
    std::string familyName_;
    FontFace face_;
    CGFloat pointSize_;
};
