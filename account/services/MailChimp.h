#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/NSError.h"

// Builds the mailing list's "lists/subscribe" call: the list, the member's
// e-mail and the merge fields. "MMERGE3" is the moment the object was made.
// Also takes a member off the list.
class MailChimp {
public:
    using Completion = std::function<void(bool success, std::shared_ptr<NSError> error)>;

    MailChimp();

    // An empty e-mail answers NO, without an error, and sends nothing. Success
    // is a reply whose JSON object has "email" as a text.
    void subscribe(const std::string& name, const std::string& email, Completion completion);
    // Takes the e-mail off the list ("lists/unsubscribe", no goodbye mail). An
    // address that was not on it is a success too: nothing changes at the list.
    // An empty e-mail answers NO, without an error, and sends nothing.
    void unsubscribe(const std::string& email, Completion completion);
    void emailSubs(bool wantsMail);              // "MMERGE2" "Yes" / "No"
    void addMileages(const UserProfileData& profile);  // "MMERGE4" to "MMERGE10"
    void addTotalMiles(double meters);           // "MMERGE4" as "%0.2f mi"

    const nlohmann::json& emailSubsDict() const { return emailSubsDict_; }
    const nlohmann::json& mergeVarsDict() const { return mergeVarsDict_; }

private:
    nlohmann::json emailSubsDict_;
    nlohmann::json mergeVarsDict_;
};

// The thin wrapper the screens and the statistics use; one MailChimp each.
class UserEmailSubscription {
public:
    void subscribe(const std::string& name, const std::string& email, MailChimp::Completion completion) {
        mail_chimp_.subscribe(name, email, std::move(completion));
    }
    // A new account joins the list only once its sign-up succeeded, with the
    // account's own e-mail; with nobody signed in it answers NO and sends nothing.
    void subscribeNewAccount(const std::string& name, MailChimp::Completion completion);
    void unsubscribe(const std::string& email, MailChimp::Completion completion) {
        mail_chimp_.unsubscribe(email, std::move(completion));
    }
    void emailSubs(bool wantsMail) { mail_chimp_.emailSubs(wantsMail); }
    void addMileages(const UserProfileData& profile) { mail_chimp_.addMileages(profile); }
    void addTotalMiles(double meters) { mail_chimp_.addTotalMiles(meters); }

private:
    MailChimp mail_chimp_;
};
