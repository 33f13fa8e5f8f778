/*
 * Two process-wide settings live in function-local statics, built on first use, so setting or
 * reading them from another file's static initialiser does not depend on initialisation order.
 */
#include "platform/graphics/Bundle.h"

namespace {
std::string& directory() {
    static std::string value;
    return value;
}
bool& drawsIcons() {
    static bool value = false;
    return value;
}
}  // namespace

const std::string& Bundle::resourceDirectory() { return directory(); }

void Bundle::setResourceDirectory(std::string value) { directory() = std::move(value); }

bool Bundle::drawsMissingImages() { return drawsIcons(); }

void Bundle::setDrawsMissingImages(bool draws) { drawsIcons() = draws; }

void Bundle::reset() {
    directory().clear();
    drawsIcons() = false;
}
