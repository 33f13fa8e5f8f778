/*
 * Lists the font families in pango's default cairo font map, dropping synthesized faces and
 * repeated names, and sorts the result by family name.
 */
#include "platform/graphics/InstalledFonts.h"

#include <algorithm>

#include <pango/pangocairo.h>

std::vector<InstalledFontFamily> installedFontFamilies() {
    std::vector<InstalledFontFamily> installed;
    PangoFontFamily** families = nullptr;
    int familyCount = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &familyCount);
    for (int i = 0; i < familyCount; ++i) {
        InstalledFontFamily family{pango_font_family_get_name(families[i]), {}};
        PangoFontFace** faces = nullptr;
        int faceCount = 0;
        pango_font_family_list_faces(families[i], &faces, &faceCount);
        for (int j = 0; j < faceCount; ++j) {
            // A family with nothing but synthesized faces ends up with no names and is left out
            // below.
            if (pango_font_face_is_synthesized(faces[j])) continue;
            std::string name = family.familyName + " " + pango_font_face_get_face_name(faces[j]);
            // A face found in two font files is still one font.
            if (std::find(family.fontNames.begin(), family.fontNames.end(), name) == family.fontNames.end())
                family.fontNames.push_back(std::move(name));
        }
        // Only the array is ours to free; the faces in it belong to pango.
        g_free(faces);
        if (!family.fontNames.empty()) installed.push_back(std::move(family));
    }
    g_free(families);
    // Names compare by byte value, so capitals sort before lower-case letters.
    std::sort(installed.begin(), installed.end(),
              [](const auto& a, const auto& b) { return a.familyName < b.familyName; });
    return installed;
}
