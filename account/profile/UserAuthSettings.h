#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The small dictionary about the signed-in account ("name", "email",
// "isEmailVerified", "userSignedIn"), stored whole under the user-defaults key
// "kUserAuthenticationKey", with the name and the mailing-list answer of the
// sign-up kept in memory only. One shared instance.
class UserAuthSettings {
public:
    static UserAuthSettings& instance();
    static void resetInstance();  // tests: the next instance reads the settings again

    void read();
    void save();
    // Removes the stored dictionary and forgets the account here too, so the
    // next account never inherits this one's name, e-mail or subscription.
    void removeOnSignout();

    // Stores the text only when it is not empty.
    void setString(const std::string& text, const std::string& key);
    std::string getStringForKey(const std::string& key) const;  // "" when absent
    void setValue(bool value, const std::string& key);
    bool getValueForKey(const std::string& key) const;  // NO when absent

    void setUserName(const std::string& name) { userName_ = name; }
    const std::string& getUserName() const { return userName_; }
    void setEmailSubscription(const std::string& text) { emailSubscription_ = text; }
    // "False" (kept from then on) when no sign-up set it.
    std::string getEmailSubscription();

private:
    UserAuthSettings();
    nlohmann::json userAuthDict_ = nlohmann::json::object();
    std::string userName_;
    std::string emailSubscription_;
};
