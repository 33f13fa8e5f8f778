#pragma once
#include <string>
#include <vector>

// One font family the drawing library can draw with, and the names of its fonts.
struct InstalledFontFamily {
    std::string familyName;              // "DejaVu Sans"
    std::vector<std::string> fontNames;  // "DejaVu Sans Book", "DejaVu Sans Bold", ...
};

// Every font family that pango finds through fontconfig on this machine, by
// family name, with the faces of each in pango's order. Only real fonts are
// listed: faces pango would slant or embolden itself, and the generic names
// ("Sans", "Monospace") that stand for another family, are not fonts.
std::vector<InstalledFontFamily> installedFontFamilies();
