#include "platform/graphics/FontRegistry.h"

#include <algorithm>

namespace {

struct Entry {
    const char* name;
    const char* family;  // empty: a system font, kept out of the family list
    FontFace face;
};

constexpr int kRegular = 400;
constexpr int kBold = 700;
// Avenir and Helvetica run narrower than DejaVu Sans; its condensed cut keeps
// line breaks and truncation close to what the screens were laid out for.
// Verdana is about as wide as DejaVu Sans (both wide faces made for the
// screen), so the regular cut keeps its lines.
constexpr bool kNarrow = true;
constexpr bool kWide = false;

const char* const kSans = "DejaVu Sans";

// "Lato-Black" is deliberately absent: it is not a platform font and no font
// package provides it, so the screens take their bold-system-font fallback.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"Avenir-Book", "Avenir", {kSans, kRegular, false, kNarrow}},
        {"Avenir-Roman", "Avenir", {kSans, kRegular, false, kNarrow}},
        {"Avenir-Oblique", "Avenir", {kSans, kRegular, true, kNarrow}},
        {"Avenir-Medium", "Avenir", {kSans, kRegular, false, kNarrow}},
        {"Avenir-Heavy", "Avenir", {kSans, kBold, false, kNarrow}},
        {"Avenir-Black", "Avenir", {kSans, kBold, false, kNarrow}},
        {"Verdana", "Verdana", {kSans, kRegular, false, kWide}},
        {"Verdana-Bold", "Verdana", {kSans, kBold, false, kWide}},
        {"Helvetica", "Helvetica", {kSans, kRegular, false, kNarrow}},
        {"Helvetica-Bold", "Helvetica", {kSans, kBold, false, kNarrow}},
        {"HelveticaNeue", "Helvetica Neue", {kSans, kRegular, false, kNarrow}},
        // Fonts the application carries in its own bundle.
        {"SegoeUI-Bold", "Segoe UI", {kSans, kBold, false, kWide}},
        {"SegoeUIBlack-Italic", "Segoe UI Black", {kSans, kBold, true, kWide}},
        {"System", "", {kSans, kRegular, false, kWide}},
        {"System-Bold", "", {kSans, kBold, false, kWide}},
    };
    return table;
}

const Entry* find(const std::string& name) {
    for (const auto& e : entries()) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

}  // namespace

std::optional<FontFace> FontRegistry::faceForName(const std::string& fontName) {
    if (const Entry* e = find(fontName)) return e->face;
    return std::nullopt;
}

std::optional<std::string> FontRegistry::familyForName(const std::string& fontName) {
    const Entry* e = find(fontName);
    if (!e) return std::nullopt;
    return std::string(*e->family ? e->family : "System");
}

std::vector<std::string> FontRegistry::familyNames() {
    std::vector<std::string> families;
    for (const auto& e : entries()) {
        if (!*e.family) continue;
        if (std::find(families.begin(), families.end(), e.family) == families.end()) {
            families.emplace_back(e.family);
        }
    }
    return families;
}

std::vector<std::string> FontRegistry::fontNamesForFamilyName(const std::string& family) {
    std::vector<std::string> names;
    if (family.empty()) return names;
    for (const auto& e : entries()) {
        if (family == e.family) names.emplace_back(e.name);
    }
    return names;
}

const std::string& FontRegistry::systemFontName() {
    static const std::string name = "System";
    return name;
}

const std::string& FontRegistry::boldSystemFontName() {
    static const std::string name = "System-Bold";
    return name;
}
