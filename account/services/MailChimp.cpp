/*
 * Builds the parameters of the mailing list's subscribe and unsubscribe calls, sends them and
 * reduces each reply to a yes or no. The merge fields gather in mergeVarsDict_ and are copied into
 * the call when subscribe() runs, so the answer about mail and the mileages must be set before it.
 * Both calls go through callList(), which differs between them only in the test that accepts a
 * reply.
 */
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
    // This is the same field addTotalMiles() writes, so whichever of the two is called last
    // decides what is sent.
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

namespace {
// Calls the list's `method`; the completion gets whether `accepted` holds for
// the reply read as JSON, or NO and the error when no reply came.
void callList(const std::string& method, const nlohmann::json& params,
              std::function<bool(const nlohmann::json& reply)> accepted, MailChimp::Completion completion) {
    MailingListKit::sharedKit().callApiMethod(
        method, params,
        [accepted = std::move(accepted), completion = std::move(completion)](
            std::shared_ptr<NSHTTPURLResponse>, std::optional<std::string> data, std::shared_ptr<NSError> error) {
            if (!completion) return;
            if (error) return completion(false, error);
            // Parsing runs with exceptions off: an empty or broken body gives a discarded value
            // instead of a throw. Such a value is not an object, so both acceptance tests answer
            // false, and the completion gets NO with no error.
            completion(accepted(nlohmann::json::parse(data.value_or(""), nullptr, false)), nullptr);
        });
}
}  // namespace

void MailChimp::subscribe(const std::string& name, const std::string& email, Completion completion) {
    if (email.empty()) {
        if (completion) completion(false, nullptr);
        return;
    }
    // The address is sent nested, as an object with its own "email" key, whereas an accepted reply
    // carries "email" directly as a text.
    emailSubsDict_["email"] = {{"email", email}};
    mergeVarsDict_["FNAME"] = name;
    // This is a copy, so a merge field changed after this line reaches the list only with another
    // subscribe().
    emailSubsDict_["merge_vars"] = mergeVarsDict_;
    callList(
        "lists/subscribe", emailSubsDict_,
        [](const nlohmann::json& reply) {
            return reply.is_object() && reply.contains("email") && reply["email"].is_string();
        },
        std::move(completion));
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
    callList(
        "lists/unsubscribe", params,
        [](const nlohmann::json& reply) {
            if (!reply.is_object()) return false;
            // The service's answers for an address that is not a member of the list count too.
            const auto name = reply.find("name");
            // "complete" must be the JSON value true; a text "true" would not count. find() leaves
            // `name` at the end when the key is missing, so that is checked before it is read.
            return (reply.contains("complete") && reply["complete"] == true) ||
                   (name != reply.end() && (*name == "List_NotSubscribed" || *name == "Email_NotExists"));
        },
        std::move(completion));
}

void UserEmailSubscription::subscribeNewAccount(const std::string& name, MailChimp::Completion completion) {
    auto user = FIRAuth::auth().currentUser();
    // With nobody signed in the e-mail is empty, and subscribe() turns that into NO without a
    // call.
    mail_chimp_.subscribe(name, user ? user->email : "", std::move(completion));
}
