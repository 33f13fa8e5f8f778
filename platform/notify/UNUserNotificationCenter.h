#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/notify/UNNotificationRequest.h"
#include "platform/notify/UNUserNotificationCenterDelegate.h"

class NSTimer;

// What the application may do with notices (a bitmask).
using UNAuthorizationOptions = unsigned;
inline constexpr UNAuthorizationOptions UNAuthorizationOptionBadge = 1;
inline constexpr UNAuthorizationOptions UNAuthorizationOptionSound = 2;
inline constexpr UNAuthorizationOptions UNAuthorizationOptionAlert = 4;

enum class UNAuthorizationStatus { notDetermined, denied, authorized };

// The local notification scheduler. Pending requests are delivered on the
// main run loop at their trigger's instant (on the virtual clock in tests):
// each delivered notice is kept in the delivered list, shown to the delegate
// and then to every delivery observer, in the order they were added.
//
// Delivery does not depend on the authorisation answer: the answer is
// recorded, and the notices still reach the observers that watch them.
//
// Answers (completions) always come on a later turn of the main run loop.
class UNUserNotificationCenter {
public:
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<std::string> error)>;
    using AddCompletion = std::function<void(std::optional<std::string> error)>;
    using PendingCompletion = std::function<void(std::vector<std::shared_ptr<UNNotificationRequest>>)>;
    using DeliveredCompletion = std::function<void(std::vector<std::shared_ptr<UNNotification>>)>;
    using DeliveryObserver = std::function<void(const std::shared_ptr<UNNotification>&)>;
    using WithdrawalObserver = std::function<void(const std::vector<std::string>& identifiers)>;
    using ObserverToken = std::uint64_t;

    static UNUserNotificationCenter& currentNotificationCenter();
    // Forgets every request, delivered notice, observer, the delegate, the
    // authorisation state and the badge number.
    static void resetForTesting();

    std::shared_ptr<UNUserNotificationCenterDelegate> delegate() const;
    void setDelegate(std::weak_ptr<UNUserNotificationCenterDelegate> delegate);

    void requestAuthorizationWithOptions(UNAuthorizationOptions options, AuthorizationCompletion completion);
    UNAuthorizationStatus authorizationStatus() const;

    // Replaces a pending request with the same identifier. A null request is
    // refused through the completion.
    void addNotificationRequest(std::shared_ptr<UNNotificationRequest> request, AddCompletion completion = {});
    void getPendingNotificationRequestsWithCompletionHandler(PendingCompletion completion);
    void removePendingNotificationRequestsWithIdentifiers(const std::vector<std::string>& identifiers);
    void removeAllPendingNotificationRequests();
    void getDeliveredNotifications(DeliveredCompletion completion);
    void removeAllDeliveredNotifications();

    // Called for every delivered notice, after the delegate. An empty block registers nothing (token 0).
    ObserverToken addDeliveryObserver(DeliveryObserver observer);
    void removeDeliveryObserver(ObserverToken token);
    // Called with the identifiers of the delivered notices the application
    // removes (removeAllDeliveredNotifications), so a screen that still shows
    // them can take them away. One observer; an empty block removes it.
    void setWithdrawalObserver(WithdrawalObserver observer);

    // --- for tests and the command-line driver ---
    // Snapshots, pending in the order added.
    std::vector<std::shared_ptr<UNNotificationRequest>> pendingNotificationRequests() const;
    std::vector<std::shared_ptr<UNNotification>> deliveredNotifications() const;
    // When the pending request with this identifier will be delivered next; none when
    // it is not pending or will never fire.
    std::optional<NSDate> scheduledDeliveryDate(const std::string& identifier) const;
    // The answer the next authorisation requests get: granted or refused, or an error.
    void setAuthorizationAnswerForTesting(bool granted, std::optional<std::string> error = std::nullopt);
    // The options of the latest authorisation request (0 before any).
    UNAuthorizationOptions requestedAuthorizationOptions() const;
    // The user opens the delivered notice with this identifier: the delegate gets the
    // response. False when no such notice was delivered (or it was removed).
    bool openDeliveredNotification(const std::string& identifier);

private:
    struct Pending {
        std::shared_ptr<UNNotificationRequest> request;
        std::uint64_t ticket = 0;  // never reused, so a stale timer never delivers a newer request
        std::optional<NSDate> due;
        std::shared_ptr<NSTimer> timer;
    };

    UNUserNotificationCenter() = default;
    void clear();
    // Starts the timer of `entry` (if it has a due instant); the lock is held.
    void arm(Pending& entry);
    void deliver(std::uint64_t ticket);
    // Removes the pending entries that `match` accepts; their timers are returned
    // to be stopped outside the lock.
    std::vector<std::shared_ptr<NSTimer>> takeOutPending(const std::function<bool(const Pending&)>& match);
    static void stopTimers(const std::vector<std::shared_ptr<NSTimer>>& timers);

    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<UNNotification>> delivered_;
    std::map<ObserverToken, DeliveryObserver> observers_;
    WithdrawalObserver withdrawalObserver_;
    std::weak_ptr<UNUserNotificationCenterDelegate> delegate_;
    UNAuthorizationStatus status_ = UNAuthorizationStatus::notDetermined;
    UNAuthorizationOptions requestedOptions_ = 0;
    bool answerGranted_ = true;
    std::optional<std::string> answerError_;
    std::uint64_t nextTicket_ = 1;
    ObserverToken nextObserver_ = 1;
};
