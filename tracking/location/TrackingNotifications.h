#pragma once
#include <string>

// Named notifications of location tracking (default centre, no object).
// The short-trips switch asks the tracking parameters to select their set again.
inline const std::string kCaptureShortDistanceNotification = "kCaptureShortDistanceNotification";
// A background task expired; every location tracker reacts.
inline const std::string kBgExpirationHandlerNotification = "kBgExpirationHandlerNotification";
// Posted by a location tracker on an expiry: the trip being recorded is to be completed.
inline const std::string kExpiredTripCompleteNotification = "kExpiredTripCompleteNotification";
