/*
 * Pushes fixed figures through the same conversion the usage sync uses and stores the result in
 * the user's record. The write happens inside the completion of the read, since it needs the
 * profile the read delivers.
 */
#include "account/services/DrivlosTester.h"

#include "account/services/MileageController.h"
#include "account/services/MileageData.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"

namespace {
constexpr double kMile = 1609.344;

MileageData sampleFigures() {
    MileageData data;
    data.current_year_ = 2017;
    // Distances are held in metres, so 1250 miles goes in as 1250 * 1609.344 = 2011680.
    data.current_year_miles_ = 1250 * kMile;
    data.deduction_current_year_ = 671.25;
    data.current_month_ = "Oct 2017";
    data.current_month_miles_ = 140 * kMile;
    data.deduction_current_month_ = 75.18;
    data.miles_upto_last_year_ = 3400 * kMile;
    data.deduction_total_ = 1819.00;
    return data;
}
}  // namespace

void DrivlosTester::test() {
    const MileageData data = sampleFigures();
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [data](bool, std::shared_ptr<UserProfileData> profile) {
            if (!profile) return;
            MileageController::setProfileFigures(data, *profile);
            ZVFIRUserProfileTable::instance().update_user_record(profile);
        });
}
