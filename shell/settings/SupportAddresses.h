#pragma once

// Where the support and diagnostic mails go, and the pages the information screens open.
namespace SupportAddresses {
inline const char* const kSupport = "support@drivlo.app";
inline const char* const kDeveloper = "developer@drivlo.app";
inline const char* const kMakerWebPage = "https://drivlo.app";
inline const char* const kStorePage = "https://drivlo.app/rate";
}  // namespace SupportAddresses
