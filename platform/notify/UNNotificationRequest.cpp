/*
 * Builds a request by moving its parts into place, and refuses an empty identifier by throwing
 * from the constructor, so the factory and direct construction are held to the same rule.
 */
#include "platform/notify/UNNotificationRequest.h"

#include <stdexcept>

UNNotificationRequest::UNNotificationRequest(std::string identifier, UNNotificationContent content,
                                             std::shared_ptr<UNNotificationTrigger> trigger)
    : identifier_(std::move(identifier)), content_(std::move(content)), trigger_(std::move(trigger)) {
    // Tests the member, because the parameter has already been moved from.
    if (identifier_.empty()) throw std::invalid_argument("a notification request needs an identifier");
}

std::shared_ptr<UNNotificationRequest> UNNotificationRequest::requestWithIdentifier(
    std::string identifier, UNNotificationContent content, std::shared_ptr<UNNotificationTrigger> trigger) {
    return std::make_shared<UNNotificationRequest>(std::move(identifier), std::move(content), std::move(trigger));
}
