/*
 * Schedules notification requests and hands them out when they fall due. An added request becomes
 * a pending entry with a ticket and a one-shot timer; the timer calls deliver, which records the
 * notice, re-arms or drops the entry, then sets the badge and tells the delegate and the delivery
 * observers. One non-recursive mutex guards the shared state, so callbacks run and timers are
 * stopped only after it is released, which lets a callback use the centre again.
 */
#include "platform/notify/UNUserNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/NSTimer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/notify/ApplicationBadge.h"

UNUserNotificationCenter& UNUserNotificationCenter::currentNotificationCenter() {
    // Never destroyed: timers still pending at exit refer to it.
    static UNUserNotificationCenter* center = new UNUserNotificationCenter();
    return *center;
}

void UNUserNotificationCenter::resetForTesting() {
    currentNotificationCenter().clear();
    ApplicationBadge::setApplicationIconBadgeNumber(0);
}

void UNUserNotificationCenter::clear() {
    // Must come before the lock below, because takeOutPending locks the same mutex itself.
    std::vector<std::shared_ptr<NSTimer>> timers = takeOutPending([](const Pending&) { return true; });
    std::map<ObserverToken, DeliveryObserver> observers;
    {
        std::lock_guard lock(mutex_);
        delivered_.clear();
        // Swapped into a local so that the delivery observers are destroyed after the lock is
        // released. The ticket and token counters are deliberately not reset here: a timer or
        // token from before the reset can then never match a newer entry.
        observers.swap(observers_);
        withdrawalObserver_ = nullptr;
        delegate_.reset();
        status_ = UNAuthorizationStatus::notDetermined;
        requestedOptions_ = 0;
        answerGranted_ = true;
        answerError_.reset();
    }
    stopTimers(timers);
}

std::shared_ptr<UNUserNotificationCenterDelegate> UNUserNotificationCenter::delegate() const {
    std::lock_guard lock(mutex_);
    // Null when no delegate was set or when its owner has since destroyed it.
    return delegate_.lock();
}

void UNUserNotificationCenter::setDelegate(std::weak_ptr<UNUserNotificationCenterDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void UNUserNotificationCenter::requestAuthorizationWithOptions(UNAuthorizationOptions options,
                                                               AuthorizationCompletion completion) {
    bool granted;
    std::optional<std::string> error;
    {
        std::lock_guard lock(mutex_);
        requestedOptions_ = options;
        // An error outweighs the grant: an answer of true with an error reaches the completion as
        // false plus that error. The answer is copied now, so changing it later does not affect a
        // request already posted.
        granted = answerGranted_ && !answerError_;
        error = answerError_;
    }
    RunLoop::main().post([this, granted, error, completion = std::move(completion)] {
        {
            std::lock_guard lock(mutex_);
            // A failed request leaves the user's earlier answer as it was.
            if (!error) status_ = granted ? UNAuthorizationStatus::authorized : UNAuthorizationStatus::denied;
        }
        // Called after the status is stored and the lock released, so the completion can read the
        // new status from the centre.
        if (completion) completion(granted, error);
    });
}

UNAuthorizationStatus UNUserNotificationCenter::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void UNUserNotificationCenter::addNotificationRequest(std::shared_ptr<UNNotificationRequest> request,
                                                      AddCompletion completion) {
    std::optional<std::string> error;
    std::vector<std::shared_ptr<NSTimer>> replaced;
    if (!request) {
        error = "a notification request is required";
    } else {
        const std::string id = request->identifier();
        // The old entry leaves before the new one is appended, so a replacement moves to the back
        // of the pending order. A delivered notice with this identifier stays until the new
        // request is itself delivered.
        replaced = takeOutPending([&](const Pending& p) { return p.request->identifier() == id; });
        const NSDate now = NSDate::date();
        std::lock_guard lock(mutex_);
        Pending entry;
        entry.request = std::move(request);
        entry.ticket = nextTicket_++;
        auto trigger = entry.request->trigger();
        // Without a trigger the request is due at once. A trigger that gives no date leaves an
        // entry that is listed as pending but gets no timer.
        entry.due = trigger ? trigger->firstFireDate(now) : std::optional<NSDate>(now);
        pending_.push_back(std::move(entry));
        // Armed only once it is in the vector, so that the timer is stored in the kept entry and
        // not in the moved-from local.
        arm(pending_.back());
    }
    stopTimers(replaced);
    if (completion) RunLoop::main().post([error, completion = std::move(completion)] { completion(error); });
}

void UNUserNotificationCenter::arm(Pending& entry) {
    if (!entry.due) return;
    // An instant already past fires as soon as possible: due 2 seconds ago gives a delay of 0, not
    // -2.
    const double delay = std::max(0.0, entry.due->timeIntervalSinceNow());
    // One-shot even for repeating triggers, since deliver arms the next round. The block captures
    // the ticket, not the entry, because entries move when the vector grows or shrinks.
    entry.timer = NSTimer::scheduledTimerWithTimeInterval(
        delay, false, [this, ticket = entry.ticket](NSTimer&) { deliver(ticket); });
}

void UNUserNotificationCenter::deliver(std::uint64_t ticket) {
    std::shared_ptr<UNNotification> notification;
    std::vector<DeliveryObserver> observers;
    std::shared_ptr<UNUserNotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.ticket == ticket; });
        // The entry is gone if the request was removed or replaced after its timer had begun to
        // fire; nothing is delivered then.
        if (it == pending_.end() || !it->due) return;
        // Dated with the trigger's instant, not the clock's reading of it.
        notification = std::make_shared<UNNotification>(UNNotification{it->request, *it->due});
        const std::string& id = it->request->identifier();
        // Keeps at most one delivered notice per identifier, the newest at the end: a request that
        // repeats three times leaves one notice, not three.
        std::erase_if(delivered_, [&](const auto& n) { return n->request->identifier() == id; });
        delivered_.push_back(notification);

        auto trigger = it->request->trigger();
        // Counted from the due instant, so lateness does not add up and missed rounds are caught
        // up. With an interval of 60, due 1000 and the clock at 1130, the next dues 1060 and 1120
        // fire with no delay, then 1180 waits 50 seconds.
        it->due = trigger ? trigger->fireDateAfter(*it->due) : std::nullopt;
        if (it->due)
            arm(*it);
        else
            pending_.erase(it);  // its one-shot timer has just fired and is spent

        // Copied so they can be called without the lock and may add or remove observers meanwhile.
        // One removed during this delivery still hears this notice. The map is sorted by rising
        // token, which gives the order of adding.
        for (const auto& [token, observer] : observers_) observers.push_back(observer);
        // The strong reference keeps the delegate alive until its call below returns.
        delegate = delegate_.lock();
    }
    // Tests for presence, not value: content without a badge leaves the number alone.
    if (auto badge = notification->request->content().badge)
        ApplicationBadge::setApplicationIconBadgeNumber(*badge);
    // The handler is empty, so the options the delegate passes to it change nothing.
    if (delegate) delegate->willPresentNotification(*this, notification, [](UNNotificationPresentationOptions) {});
    for (const auto& observer : observers) observer(notification);
}

void UNUserNotificationCenter::getPendingNotificationRequestsWithCompletionHandler(PendingCompletion completion) {
    if (!completion) return;
    // The list is taken now, not when the completion runs, so requests added or removed in between
    // do not show in it.
    RunLoop::main().post([requests = pendingNotificationRequests(), completion = std::move(completion)] {
        completion(requests);
    });
}

void UNUserNotificationCenter::removePendingNotificationRequestsWithIdentifiers(
    const std::vector<std::string>& identifiers) {
    // The lock is held only inside takeOutPending and is free again when the timers are stopped.
    // Identifiers that match nothing are ignored.
    stopTimers(takeOutPending([&](const Pending& p) {
        return std::find(identifiers.begin(), identifiers.end(), p.request->identifier()) != identifiers.end();
    }));
}

void UNUserNotificationCenter::removeAllPendingNotificationRequests() {
    stopTimers(takeOutPending([](const Pending&) { return true; }));
}

void UNUserNotificationCenter::getDeliveredNotifications(DeliveredCompletion completion) {
    if (!completion) return;
    RunLoop::main().post([notifications = deliveredNotifications(), completion = std::move(completion)] {
        completion(notifications);
    });
}

void UNUserNotificationCenter::removeAllDeliveredNotifications() {
    std::vector<std::string> identifiers;
    WithdrawalObserver observer;
    {
        std::lock_guard lock(mutex_);
        for (const auto& notice : delivered_) identifiers.push_back(notice->request->identifier());
        delivered_.clear();
        observer = withdrawalObserver_;
    }
    // Told outside the lock, and not at all when nothing had been delivered.
    if (observer && !identifiers.empty()) observer(identifiers);
}

void UNUserNotificationCenter::setWithdrawalObserver(WithdrawalObserver observer) {
    std::lock_guard lock(mutex_);
    withdrawalObserver_ = std::move(observer);
}

UNUserNotificationCenter::ObserverToken UNUserNotificationCenter::addDeliveryObserver(DeliveryObserver observer) {
    // Tokens start at 1, so 0 is never issued and removing it does nothing.
    if (!observer) return 0;
    std::lock_guard lock(mutex_);
    ObserverToken token = nextObserver_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void UNUserNotificationCenter::removeDeliveryObserver(ObserverToken token) {
    DeliveryObserver removed;  // destroyed outside the lock: its captures may call back
    // Declared after `removed` because locals are destroyed in reverse order: the lock goes first,
    // then the observer.
    std::lock_guard lock(mutex_);
    auto it = observers_.find(token);
    if (it == observers_.end()) return;
    removed = std::move(it->second);
    observers_.erase(it);
}

std::vector<std::shared_ptr<UNNotificationRequest>> UNUserNotificationCenter::pendingNotificationRequests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<UNNotificationRequest>> requests;
    for (const auto& p : pending_) requests.push_back(p.request);
    return requests;
}

std::vector<std::shared_ptr<UNNotification>> UNUserNotificationCenter::deliveredNotifications() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

std::optional<NSDate> UNUserNotificationCenter::scheduledDeliveryDate(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& p : pending_)
        if (p.request->identifier() == identifier) return p.due;
    return std::nullopt;
}

void UNUserNotificationCenter::setAuthorizationAnswerForTesting(bool granted, std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    // Stays in force for later requests until it is set again or the centre is cleared.
    answerGranted_ = granted;
    answerError_ = std::move(error);
}

UNAuthorizationOptions UNUserNotificationCenter::requestedAuthorizationOptions() const {
    std::lock_guard lock(mutex_);
    return requestedOptions_;
}

bool UNUserNotificationCenter::openDeliveredNotification(const std::string& identifier) {
    std::shared_ptr<UNNotification> notification;
    std::shared_ptr<UNUserNotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        for (const auto& n : delivered_)
            if (n->request->identifier() == identifier) notification = n;
        delegate = delegate_.lock();
    }
    // The result tells whether the notice was found, not whether a delegate heard of it. Opening
    // leaves the notice in the delivered list.
    if (!notification) return false;
    if (delegate)
        delegate->didReceiveNotificationResponse(
            *this, UNNotificationResponse{notification, UNNotificationDefaultActionIdentifier}, [] {});
    return true;
}

std::vector<std::shared_ptr<NSTimer>> UNUserNotificationCenter::takeOutPending(
    const std::function<bool(const Pending&)>& match) {
    std::vector<std::shared_ptr<NSTimer>> timers;
    std::lock_guard lock(mutex_);
    // Stable, so the entries that stay keep their order: taking b out of a, b, c leaves a, c.
    // `kept` then marks the first entry to remove.
    auto kept = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return !match(p); });
    for (auto it = kept; it != pending_.end(); ++it)
        if (it->timer) timers.push_back(it->timer);
    pending_.erase(kept, pending_.end());
    return timers;
}

void UNUserNotificationCenter::stopTimers(const std::vector<std::shared_ptr<NSTimer>>& timers) {
    // A timer already firing may be past stopping; its ticket is no longer pending, so deliver
    // returns early.
    for (const auto& timer : timers) timer->invalidate();
}
