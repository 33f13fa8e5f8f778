#pragma once
#include <string>

// The application's version ("CFBundleShortVersionString"), as start-up, the
// cloud record and the mailing list carry it.
namespace AppVersion {
std::string shortVersionString();
// Installs another version (tests of updates and downgrades); "" goes back to the built one.
void setShortVersionStringForTesting(const std::string& version);
}
