/*
 * Answers the built-in version text unless another has been installed, with an empty installed
 * text standing for none.
 */
#include "account/services/AppVersion.h"

namespace {
const char* const kBuiltVersion = "1.0.0";
std::string& installed() {
    static std::string version;
    return version;
}
}  // namespace

std::string AppVersion::shortVersionString() { return installed().empty() ? kBuiltVersion : installed(); }

void AppVersion::setShortVersionStringForTesting(const std::string& version) { installed() = version; }
