#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/notify/UNNotificationContent.h"
#include "platform/notify/UNNotificationTrigger.h"

// One notification to deliver: its identifier (a new request with the same
// identifier replaces it), what it shows and when. Immutable once made.
class UNNotificationRequest {
public:
    // A null trigger delivers on the next turn of the main run loop. Throws
    // std::invalid_argument for an empty identifier.
    static std::shared_ptr<UNNotificationRequest> requestWithIdentifier(
        std::string identifier, UNNotificationContent content, std::shared_ptr<UNNotificationTrigger> trigger);

    const std::string& identifier() const { return identifier_; }
    const UNNotificationContent& content() const { return content_; }
    std::shared_ptr<UNNotificationTrigger> trigger() const { return trigger_; }

    UNNotificationRequest(std::string identifier, UNNotificationContent content,
                          std::shared_ptr<UNNotificationTrigger> trigger);

private:
    std::string identifier_;
    UNNotificationContent content_;
    std::shared_ptr<UNNotificationTrigger> trigger_;
};

// A delivered request and the instant it was delivered.
struct UNNotification {
    std::shared_ptr<UNNotificationRequest> request;
    NSDate date;
};

// The user acted on a delivered notification (opened it).
struct UNNotificationResponse {
    std::shared_ptr<UNNotification> notification;
    std::string actionIdentifier;
};

inline const std::string UNNotificationDefaultActionIdentifier = "UNNotificationDefaultActionIdentifier";
