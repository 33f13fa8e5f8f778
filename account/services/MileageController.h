#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "account/services/MileageData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "store/TripData.h"

// Computes the usage figures from the local trip store: the totals of the
// automatic trips this month, this year and in the earlier years, and the
// year and month tables of every trip since 2016. Ranges are half-open
// (from their first instant up to, not including, the next range's), so a
// trip starting at midnight on 1 January counts in one year only.
class MileageController {
public:
    using TablesCompletion =
        std::function<void(bool found, std::vector<UserMileageData> years, std::vector<UserMileageData> months)>;

    static MileageController& instance();

    double getCurrentYearMileage();
    double getCurrentYearDeduction();
    double getCurrentMonthMileage();
    double getCurrentMonthDeduction();
    double getUptoLastYearMileage();
    double getUptoLastYearDeduction();
    MileageData getTotalAndCurrentYearMileage();

    // Puts the totals into the profile and, for a user who chose the mailing
    // list, into the list's merge fields.
    void updateMileageUsageData(const std::shared_ptr<UserProfileData>& profile);
    // The figures into the profile, then the last sent date is now.
    void updateMileageUsageData(const MileageData& data, UserProfileData& profile);
    // The figures alone into the profile: miles and deductions as "%0.2f" texts.
    static void setProfileFigures(const MileageData& data, UserProfileData& profile);
    void updateMileageUsageToMailChimp(const UserProfileData& profile);

    // The year and month tables; completion(NO) when there is no trip since 2016.
    void updateUserMileage(TablesCompletion completion);
    // One line per period of `step` (one year or one month) that has trips, oldest first.
    std::vector<UserMileageData> getUserMileage(const NSDateComponents& step, NSDate startDate, NSDate endDate,
                                                const std::vector<std::shared_ptr<TripData>>& trips,
                                                const std::string& dateType);
};
