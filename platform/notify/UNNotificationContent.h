#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"

// What a notification shows. A request keeps its own copy, so changing the
// content after adding the request changes nothing that is pending.
struct UNMutableNotificationContent {
    std::string title;
    std::string body;
    // true: the platform's default sound; false: silent.
    bool defaultSound = false;
    // The number the application icon shows once this is delivered; none leaves it as it is.
    std::optional<std::int64_t> badge;
    UserInfo userInfo;
};

using UNNotificationContent = UNMutableNotificationContent;

// Titles and bodies are looked up in the bundle's string tables; this build
// carries no translations, so the key is the text.
inline std::string localizedUserNotificationStringForKey(const std::string& key) { return key; }
