/*
 * Helpers for the notification tests: they build local dates, record what is delivered and list
 * what is still waiting. They work on the one current notification centre, so a DeliveryLog sees
 * only what is delivered between its construction and its destruction.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSCalendar.h"
#include "platform/notify/UNUserNotificationCenter.h"

// A wall-clock time in the fixture's zone (America/New_York).
inline NSDate localDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // Times left out mean midnight. The fields must form a date, since the calendar's result is
    // dereferenced at once.
    NSDateComponents fields{.year = y, .month = mo, .day = d, .hour = h, .minute = mi, .second = s};
    return *NSCalendar::gregorianCalendar().dateFromComponents(fields);
}

// Every delivered notice, as the application's main job would see it.
struct DeliveryLog {
    // Holds copies, so an entry stays readable after its notification is gone.
    struct Entry {
        std::string identifier;
        NSDate date;
        std::string body;
    };
    std::vector<Entry> entries;
    UNUserNotificationCenter::ObserverToken token = 0;

    DeliveryLog() {
        token = UNUserNotificationCenter::currentNotificationCenter().addDeliveryObserver(
            [this](const std::shared_ptr<UNNotification>& n) {
                entries.push_back({n->request->identifier(), n->date, n->request->content().body});
            });
    }
    ~DeliveryLog() { UNUserNotificationCenter::currentNotificationCenter().removeDeliveryObserver(token); }
    // The observer holds this object's address: a copy would receive no entries, and its
    // destructor would remove the original's observer.
    DeliveryLog(const DeliveryLog&) = delete;
    DeliveryLog& operator=(const DeliveryLog&) = delete;

    std::vector<std::string> identifiers() const {
        std::vector<std::string> ids;
        for (const auto& e : entries) ids.push_back(e.identifier);
        return ids;
    }
};

// The identifiers keep the order in which the centre lists its requests.
inline std::vector<std::string> pendingIdentifiers() {
    std::vector<std::string> ids;
    for (const auto& r : UNUserNotificationCenter::currentNotificationCenter().pendingNotificationRequests())
        ids.push_back(r->identifier());
    return ids;
}
