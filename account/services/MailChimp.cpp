#include "account/services/MailChimp.h"

#include "account/services/CloudTexts.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/net/CloudConfiguration.h"
#include "platform/net/MailingListKit.h"
#include "store/ZVMetricConvertor.h"

MailChimp::MailChimp()
    : emailSubsDict_({{"id", CloudConfiguration::mailingListId()}, {"double_optin", "false"}, {"update_existing", "true"}}),
      mergeVarsDict_({{"MMERGE3", CloudTexts::mergeDate(NSDate::date())}}) {}

void MailChimp::emailSubs(bool wantsMail) { mergeVarsDict_["MMERGE2"] = wantsMail ? "Yes" : "No"; }

void MailChimp::addMileages(const UserProfileData& p) {
    mergeVarsDict_["MMERGE4"] = p.total_miles_;
    mergeVarsDict_["MMERGE5"] = p.current_month_;
    mergeVarsDict_["MMERGE6"] = p.current_month_miles_;
    mergeVarsDict_["MMERGE7"] = p.deduction_current_month_;
    mergeVarsDict_["MMERGE8"] = p.current_year_;
    mergeVarsDict_["MMERGE9"] = p.current_year_miles_;
    mergeVarsDict_["MMERGE10"] = p.deduction_current_year_;
}

void MailChimp::addTotalMiles(double meters) {
    mergeVarsDict_["MMERGE4"] = CloudTexts::figure(ZVMetricConvertor::getMiles(meters)) + " mi";
}

void MailChimp::subscribe(const std::string& name, const std::string& email, Completion completion) {
    if (email.empty()) {
        if (completion) completion(false, nullptr);
        return;
    }
    emailSubsDict_["email"] = {{"email", email}};
    mergeVarsDict_["FNAME"] = name;
    emailSubsDict_["merge_vars"] = mergeVarsDict_;
    MailingListKit::sharedKit().callApiMethod(
        "lists/subscribe", emailSubsDict_,
        [completion](std::shared_ptr<NSHTTPURLResponse>, std::optional<std::string> data, std::shared_ptr<NSError> error) {
            if (!completion) return;
            if (error) return completion(false, error);
            auto reply = nlohmann::json::parse(data.value_or(""), nullptr, false);
            const bool ok = reply.is_object() && reply.contains("email") && reply["email"].is_string();
            completion(ok, nullptr);
        });
}

void MailChimp::unsubscribe(const std::string& email, Completion completion) {
    if (email.empty()) {
        if (completion) completion(false, nullptr);
        return;
    }
    const nlohmann::json params = {{"id", CloudConfiguration::mailingListId()},
                                   {"email", {{"email", email}}},
                                   {"delete_member", false},
                                   {"send_goodbye", false},
                                   {"send_notify", false}};
    MailingListKit::sharedKit().callApiMethod(
        "lists/unsubscribe", params,
        [completion](std::shared_ptr<NSHTTPURLResponse>, std::optional<std::string> data, std::shared_ptr<NSError> error) {
            if (!completion) return;
            if (error) return completion(false, error);
            auto reply = nlohmann::json::parse(data.value_or(""), nullptr, false);
            const bool done = reply.is_object() && reply.value("complete", false) == true;
            // The service's answers for an address that is not a member of the list.
            const bool notMember = reply.is_object() && reply.contains("name") && reply["name"].is_string() &&
                                   (reply["name"] == "List_NotSubscribed" || reply["name"] == "Email_NotExists");
            completion(done || notMember, nullptr);
        });
}

void UserEmailSubscription::subscribeNewAccount(const std::string& name, MailChimp::Completion completion) {
    auto user = FIRAuth::auth().currentUser();
    mail_chimp_.subscribe(name, user ? user->email : "", std::move(completion));
}
