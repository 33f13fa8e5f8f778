#include "platform/graphics/Bundle.h"

namespace {
std::string& directory() {
    static std::string value;
    return value;
}
}  // namespace

const std::string& Bundle::resourceDirectory() { return directory(); }

void Bundle::setResourceDirectory(std::string value) { directory() = std::move(value); }

void Bundle::reset() { directory().clear(); }
