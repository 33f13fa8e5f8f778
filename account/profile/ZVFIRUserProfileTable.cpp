/*
 * Saves a profile twice, first in the user defaults and then, for a signed-in user, under that
 * user's path in the cloud. The local step comes before the sign-in check, so it also happens with
 * nobody signed in.
 */
#include "account/profile/ZVFIRUserProfileTable.h"

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {
const char* const kUserProfileSettings = "kUserProfileSettings";

void fillEmptyFields(UserProfileData& p) {
    // The list holds pointers because the counters must be changed in place; a list of strings
    // would hold copies.
    for (auto* counter : {&p.user_type_business_, &p.user_type_personal_, &p.user_type_medical_,
                          &p.user_type_charity_})
        if (counter->empty()) *counter = "0";
}
}  // namespace

ZVFIRUserProfileTable& ZVFIRUserProfileTable::instance() {
    static ZVFIRUserProfileTable writer;
    return writer;
}

void ZVFIRUserProfileTable::update_user_record(const std::shared_ptr<UserProfileData>& profile) {
    if (!profile) return;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(kUserProfileSettings, profile->toRecord());
    defaults.synchronize();

    auto user = FIRAuth::auth().currentUser();
    if (!user) return;
    // The signed-in account decides the address and uid, whatever the profile held. These lines
    // and the filling below change the caller's object, and must come before toRecord() so that
    // the cloud record includes them.
    profile->email_ = user->email;
    profile->user_id_ = user->uid;
    fillEmptyFields(*profile);
    FIRDatabase::database().updateChildValues({{"/user_records/" + user->uid, profile->toRecord()}});
}
