#pragma once
#include <functional>
#include <memory>

#include "platform/notify/UNNotificationRequest.h"

class UNUserNotificationCenter;

// How a notice that arrives while the application runs is shown (a bitmask).
using UNNotificationPresentationOptions = unsigned;
inline constexpr UNNotificationPresentationOptions UNNotificationPresentationOptionBadge = 1;
inline constexpr UNNotificationPresentationOptions UNNotificationPresentationOptionSound = 2;
inline constexpr UNNotificationPresentationOptions UNNotificationPresentationOptionAlert = 4;

// Told about notices delivered while the application runs and about the
// user opening one. The centre holds its delegate weakly.
class UNUserNotificationCenterDelegate {
public:
    virtual ~UNUserNotificationCenterDelegate() = default;

    virtual void willPresentNotification(UNUserNotificationCenter& center,
                                         const std::shared_ptr<UNNotification>& notification,
                                         std::function<void(UNNotificationPresentationOptions)> completionHandler) = 0;
    virtual void didReceiveNotificationResponse(UNUserNotificationCenter& center,
                                                const UNNotificationResponse& response,
                                                std::function<void()> completionHandler) = 0;
};
