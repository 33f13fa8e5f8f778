#pragma once
#include <string>

// Named notifications of location tracking (default centre, no object).
// The short-trips switch asks the tracking parameters to select their set again.
inline const std::string kCaptureShortDistanceNotification = "kCaptureShortDistanceNotification";
// A background task expired; every location tracker reacts.
inline const std::string kBgExpirationHandlerNotification = "kBgExpirationHandlerNotification";
// Posted by a location tracker on an expiry: the trip being recorded is to be completed.
inline const std::string kExpiredTripCompleteNotification = "kExpiredTripCompleteNotification";
// A trip was created.
inline const std::string kNewTripNotification = "kNewTripNotification";
// A trip's stored data changed.
inline const std::string kUpdateTripNotification = "kUpdateTripNotification";
// A recorded trip ended, kept or deleted.
inline const std::string kCompleteTripNotification = "kCompleteTripNotification";
// A trip is being recorded.
inline const std::string kInProgressNotification = "kInProgressNotification";
