#pragma once
#include <string>

// The application's version as the cloud record and the mailing list carry it.
namespace AppVersion {
std::string shortVersionString();
}
