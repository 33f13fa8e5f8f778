#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/profile/UserProfileData.h"

// The one shared writer of the signed-in user's cloud profile record
// ("user_records/<uid>") and of the account-removal request
// ("user_records_deleted/<uid>").
class ZVFIRUserProfileTable {
public:
    using Completion = std::function<void(bool)>;

    static ZVFIRUserProfileTable& instance();

    // The record of a user who has just signed up with e-mail, made on the shared profile.
    void insert_user_record(std::function<void()> completion = {});
    // The record after a Google or Apple sign-in. An existing record (the
    // profile was read for this account and found) keeps its stored fields:
    // only the identity, e-mail, last-seen date, device and versions are
    // refreshed. A new user gets the full new record. completion(YES) once the write is sent.
    void insert_user_record_using_google(const std::shared_ptr<UserProfileData>& profile, Completion completion);
    // Keeps the profile locally, then replaces the record with it. With nobody
    // signed in only the local copy is kept. `done` gets whether the write landed.
    void update_user_record(const std::shared_ptr<UserProfileData>& profile, Completion done = {});
    // Empty fields become "", the four trip counts "0".
    void updateNilValue(UserProfileData& profile);
    // Writes the one count key of the record, nothing else.
    void updateUserTypeCount(const std::string& key, const std::string& count, Completion done = {});
    // Files the removal request; completion(NO) with nobody signed in or when
    // the write failed, YES once it has landed. Missing fields go as "".
    void delete_user_record(const std::shared_ptr<UserProfileData>& profile, Completion completion);
    // Whether a filed request has already been carried out (the embedded
    // services remove the account and its records as it lands) rather than
    // waiting for the hosted service's operators.
    bool removalIsImmediate() const;
};
