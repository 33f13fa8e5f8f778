/*
 * Holds a dictionary of account facts in memory and copies it to and from one user-defaults entry.
 * The dictionary is read when the shared object is created; the setters change memory only, so
 * save() must follow for a change to outlast the process. The user name and the mailing-list
 * answer sit outside the dictionary, so save() doesn't write them.
 */
#include "account/profile/UserAuthSettings.h"

#include <mutex>

#include "platform/foundation/NSUserDefaults.h"

namespace {
const char* const kUserAuthenticationKey = "kUserAuthenticationKey";

std::unique_ptr<UserAuthSettings>& slot() {
    static std::unique_ptr<UserAuthSettings> settings;
    return settings;
}
std::mutex& creation() {
    static std::mutex m;
    return m;
}
}  // namespace

UserAuthSettings& UserAuthSettings::instance() {
    std::lock_guard lock(creation());
    auto& s = slot();
    if (!s) s.reset(new UserAuthSettings());
    return *s;
}

// Destroys the object, so a reference taken earlier from instance() must not be used afterwards.
void UserAuthSettings::resetInstance() {
    std::lock_guard lock(creation());
    slot().reset();
}

UserAuthSettings::UserAuthSettings() { read(); }

void UserAuthSettings::read() {
    auto stored = NSUserDefaults::standardUserDefaults().objectForKey(kUserAuthenticationKey);
    // Anything but a stored object gives an empty one, because the setters index by key and that
    // throws on JSON such as an array.
    userAuthDict_ = stored && stored->is_object() ? *stored : nlohmann::json::object();
}

void UserAuthSettings::save() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(kUserAuthenticationKey, userAuthDict_);
    defaults.synchronize();
}

void UserAuthSettings::removeOnSignout() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kUserAuthenticationKey);
    defaults.synchronize();
    userAuthDict_ = nlohmann::json::object();
    userName_.clear();
    emailSubscription_.clear();
}

void UserAuthSettings::setString(const std::string& text, const std::string& key) {
    // An empty text leaves an earlier value in place; it does not erase it.
    if (!text.empty()) userAuthDict_[key] = text;
}

std::string UserAuthSettings::getStringForKey(const std::string& key) const {
    auto it = userAuthDict_.find(key);
    return it != userAuthDict_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void UserAuthSettings::setValue(bool value, const std::string& key) { userAuthDict_[key] = value; }

bool UserAuthSettings::getValueForKey(const std::string& key) const {
    auto it = userAuthDict_.find(key);
    // The type check comes first because get<bool>() throws on a value that isn't a boolean.
    return it != userAuthDict_.end() && it->is_boolean() && it->get<bool>();
}

std::string UserAuthSettings::getEmailSubscription() {
    if (emailSubscription_.empty()) emailSubscription_ = "False";
    return emailSubscription_;
}
