#pragma once
#include <optional>
#include <string>
#include <vector>

// The face a font name is drawn with. Only the DejaVu families are installed
// for text, so every font the screens ask for by name is drawn with the DejaVu
// face that comes closest in width and weight; characters DejaVu lacks (emoji)
// fall back to the colour emoji font that the set-up installs.
struct FontFace {
    std::string family;      // a fontconfig family, e.g. "DejaVu Sans"
    int weight = 400;        // CSS / fontconfig weight: 400 regular, 700 bold
    bool oblique = false;
    bool condensed = false;  // the family's narrower cut
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// Which font names exist on this system, their families, and the face each one
// is drawn with. The table is fixed: names not in it are missing, as a font
// the device does not carry.
class FontRegistry {
public:
    // The face for a font name; nothing when the name is missing.
    static std::optional<FontFace> faceForName(const std::string& fontName);
    // The family a present font name belongs to ("Avenir" for "Avenir-Heavy").
    static std::optional<std::string> familyForName(const std::string& fontName);

    // Families a screen may list; the system font's family is not among them.
    static std::vector<std::string> familyNames();
    // Font names of a family in a fixed order; empty for an unknown family.
    static std::vector<std::string> fontNamesForFamilyName(const std::string& family);

    // Names of the system fonts.
    static const std::string& systemFontName();
    static const std::string& boldSystemFontName();
};
