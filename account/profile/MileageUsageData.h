#pragma once
#include <string>

// The usage figures the application reports to the cloud profile.
class MileageUsageData {
public:
    // Adds one to the shared profile's counter of a mileage type ("Business",
    // "Personal", "Medical", "Charity"; any other name changes no counter),
    // then writes the whole profile record.
    void updateUserTypeCount(const std::string& mileageType);
    // The usage push: reads the signed-in user's record, stamps it with the
    // last-seen date, the system version and the record version, and writes it
    // back. Nothing happens with nobody signed in; failures are silent.
    void lastSeenUsageData();
};
