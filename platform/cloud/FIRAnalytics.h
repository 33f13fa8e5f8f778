#pragma once
#include <map>
#include <string>
#include <vector>

// The hosted analytics service: events by name with their parameters. This
// local stand-in keeps the events in memory, in the order logged.
class FIRAnalytics {
public:
    using Parameters = std::map<std::string, std::string>;
    struct Event {
        std::string name;
        Parameters parameters;
    };

    static void logEventWithName(const std::string& name, const Parameters& parameters = {});

    static std::vector<Event> loggedEvents();
    static std::vector<std::string> loggedEventNames();
    static void resetForTesting();
};
