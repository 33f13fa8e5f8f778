#pragma once
#include <memory>
#include <string>

#include "account/profile/UserProfileData.h"

// Keeps the signed-in user's cloud record and mileage tables up to date: the
// last-seen date, device, versions and place, the mileage figures, and the
// counts of classified trips. No state of its own; callers make one per use.
class MileageUsageData {
public:
    // The usage push: reads the record, refreshes it, puts the current figures
    // in, writes it, then writes the year and month tables; when the place
    // lookup ends the record is written once more. Nothing happens with
    // nobody signed in or for a user without a record.
    void lastSeenUsageData();
    // Last-seen date, the account name when none is kept, device, versions,
    // then the place (the record is written when the lookup ends).
    void updateLastSeenDateEtc(const std::shared_ptr<UserProfileData>& profile);
    // Adds one to the counter of a mileage type ("Business", "Personal",
    // "Medical", "Charity"; any other name changes nothing) and writes that
    // one key of the record. The counter is taken from the profile only when
    // it holds this account's record; otherwise the record is read first.
    void updateUserTypeCount(const std::string& mileageType);
};
