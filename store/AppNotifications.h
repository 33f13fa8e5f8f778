#pragma once
#include <string>

// Names of the notifications the screens post to each other about settings
// and the store (all on the default centre, without an object).
// The automatic-detection switch (the trip screen follows it).
inline const std::string kAutoDetectSwitchChanged = "kAutoDetectSwitchChanged";
// The distance unit (the trip screen and the history list redraw).
inline const std::string kUnitSwitchChanged = "kUnitSwitchChanged";
// Each time the currency screen closes, changed or not.
inline const std::string kCurrencyUpdateNotification = "kCurrencyUpdateNotification";
// The store was replaced (restore, undo): every screen reloads what it shows.
inline const std::string kAppRefreshNotification = "kAppRefreshNotification";
