/*
 * Runs the authentication service inside the process, over one JSON object of accounts keyed by
 * uid that is loaded once and written back after changes. A request checks its input, finds the
 * account by email, uid, provider key or mailed code, changes it, saves, and answers through a
 * callback queued on the main queue. Mailed codes take two steps: mailCode stores a digest under
 * its kind, and ownerOfCode later finds the account from the typed code. Changes are made in
 * memory first, so save must follow each one for it to outlast the process.
 */
#include "platform/cloud/LocalAuthBackend.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "platform/cloud/ActionCode.h"
#include "platform/cloud/CloudCrypto.h"
#include "platform/cloud/IdpToken.h"
#include "platform/cloud/JsonFile.h"
#include "platform/cloud/LocalAuthMail.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Dispatch.h"

namespace {
constexpr double kTokenLifetime = 3600;
// These two names are also the keys under "actionCodes" in the stored file, so renaming one
// orphans the codes already mailed.
constexpr const char* kResetPassword = "resetPassword";
constexpr const char* kVerifyEmail = "verifyEmail";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Something, one "@", something, and no white space: one pass, whatever the
// length of the text the client sent.
bool isValidEmail(const std::string& email) {
    // For "a@b", at is 1 and the size 3, so it passes; "@b" fails on at == 0, "a@" on at + 1 ==
    // size, and "a@b@c" on the second search.
    const auto at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == email.size() || email.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c); });
}

// Why the stored accounts are not the shape the service reads, or nothing.
// Every field the service reads is checked, so no lookup of a wrong type
// throws later, in the middle of a sign-in.
std::optional<std::string> accountsFault(const nlohmann::json& users) {
    using Json = nlohmann::json;
    // Pairs each field with the type test it must pass. A missing field is accepted, because the
    // readers supply a default through value(); a new field that the service reads needs its own
    // row here.
    const std::pair<const char*, bool (Json::*)() const noexcept> fields[] = {
        {"email", &Json::is_string},      {"password", &Json::is_string}, {"displayName", &Json::is_string},
        {"provider", &Json::is_string},   {"emailVerified", &Json::is_boolean},
        {"disabled", &Json::is_boolean},  {"actionCodes", &Json::is_object},
    };
    for (const auto& user : users) {
        const std::string account = "holds an account ";
        if (!user.is_object()) return account + "that is not an object";
        for (const auto& [name, isRightType] : fields) {
            const auto field = user.find(name);
            if (field != user.end() && !((*field).*isRightType)())
                return account + "whose \"" + name + "\" is of the wrong type";
        }
        // The table above has already refused an "actionCodes" that is not an object, so the loop
        // below walks its values, one code for each kind.
        const auto codes = user.find("actionCodes");
        if (codes == user.end()) continue;
        for (const auto& code : *codes) {
            if (!code.is_object()) return account + "with a code that is not an object";
            const auto digest = code.find("digest");
            const auto expiresAt = code.find("expiresAt");
            if ((digest != code.end() && !digest->is_string()) || (expiresAt != code.end() && !expiresAt->is_number()))
                return account + "with a code of the wrong type";
        }
    }
    return std::nullopt;
}

// A code of 0 means success. With any other code the callback gets the error and no session, even
// if one was passed. The callback and its results are captured by value, since the caller's
// arguments may be gone when the main queue runs it.
void answer(const FIRAuthSessionCallback& done, std::optional<FIRAuthSession> session, long code = 0,
            const std::string& text = "") {
    auto error = code ? FIRAuthError(code, text) : nullptr;
    dispatch_async_main([done, session, error] { done(error ? std::nullopt : session, error); });
}

void answer(const FIRAuthErrorCallback& done, long code = 0, const std::string& text = "") {
    auto error = code ? FIRAuthError(code, text) : nullptr;
    dispatch_async_main([done, error] { done(error); });
}
}  // namespace

LocalAuthBackend::LocalAuthBackend(std::filesystem::path file, int passwordIterations)
    : file_(std::move(file)), passwordIterations_(passwordIterations) {
    // Accounts of a few hundred bytes each: tens of MB is far beyond any real use.
    const char* instead = "starting with no local accounts";
    // The limit is 64 * 1,048,576 = 67,108,864 bytes. With no usable file users_ keeps its initial
    // value. A file that parses but has the wrong shape is set aside before anything can save over
    // it.
    auto stored = JsonFile::read(file_, 64u << 20, instead);
    if (!stored) return;
    if (auto fault = accountsFault(*stored))
        JsonFile::setAside(file_, *fault, instead);
    else
        users_ = std::move(*stored);
}

std::filesystem::path LocalAuthBackend::defaultFile() {
    // Named without creating its folder: a reset of an empty cloud leaves the container as it was.
    return Container::root() / "Library" / "Application Support" / "LocalAuth.json";
}

// Writes the entire store, not just the changed account. The file is readable by the owner only
// because it holds password hashes and email addresses.
void LocalAuthBackend::save() const { JsonFile::write(file_, users_, true); }

// Turns a hashing failure into an empty result, so callers can answer INTERNAL_ERROR before they
// have touched the account.
std::optional<std::string> LocalAuthBackend::storedPassword(const std::string& password) const {
    try {
        return CloudCrypto::hashPassword(password, passwordIterations_);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// Lowercases both sides, so "Ann@x" finds an account stored as "ann@x" while the stored spelling
// stays as typed. The result points into users_ itself: writing through it changes the store, and
// it must not be used after that account is erased.
nlohmann::json* LocalAuthBackend::userByEmail(const std::string& email) {
    const auto wanted = lowercased(email);
    for (auto& [uid, user] : users_.items())
        if (lowercased(user.value("email", "")) == wanted) return &user;
    return nullptr;
}

// The uid must exist, since at() throws otherwise; callers check or create the account first. Each
// call makes new random tokens and a new expiry, so a caller that wants to keep the old ones has
// to copy them back, as lookup does.
FIRAuthSession LocalAuthBackend::sessionFor(const std::string& uid) const {
    const auto& user = users_.at(uid);
    FIRAuthSession session;
    session.uid = uid;
    session.email = user.value("email", "");
    session.displayName = user.value("displayName", "");
    session.emailVerified = user.value("emailVerified", false);
    session.idToken = CloudCrypto::randomToken(40);
    session.refreshToken = CloudCrypto::randomToken(40);
    session.expiresAt = Clock::current().now() + kTokenLifetime;
    return session;
}

// The cheap checks come before the costly hash, and the account is added only once the hash
// exists, so a refused sign-up leaves the store unchanged. A password of 5 bytes is refused and
// one of 6 passes.
void LocalAuthBackend::signUp(const std::string& email, const std::string& password, FIRAuthSessionCallback done) {
    if (!isValidEmail(email)) return answer(done, std::nullopt, FIRAuthErrorCodeInvalidEmail, "INVALID_EMAIL");
    if (userByEmail(email)) return answer(done, std::nullopt, FIRAuthErrorCodeEmailAlreadyInUse, "EMAIL_EXISTS");
    if (password.size() < 6)
        return answer(done, std::nullopt, FIRAuthErrorCodeWeakPassword,
                      "WEAK_PASSWORD : Password should be at least 6 characters");
    const auto hash = storedPassword(password);
    if (!hash) return answer(done, std::nullopt, FIRAuthErrorCodeInternalError, "INTERNAL_ERROR");
    const std::string uid = CloudCrypto::randomToken(28);
    users_[uid] = {{"email", email}, {"password", *hash}, {"emailVerified", false}};
    save();
    answer(done, sessionFor(uid));
}

void LocalAuthBackend::signInWithPassword(const std::string& email, const std::string& password,
                                          FIRAuthSessionCallback done) {
    if (!isValidEmail(email)) return answer(done, std::nullopt, FIRAuthErrorCodeInvalidEmail, "INVALID_EMAIL");
    auto* user = userByEmail(email);
    if (!user) return answer(done, std::nullopt, FIRAuthErrorCodeUserNotFound, "EMAIL_NOT_FOUND");
    if (user->value("disabled", false))
        return answer(done, std::nullopt, FIRAuthErrorCodeUserDisabled, "USER_DISABLED");
    // Accounts created by signInWithIdp have no password field, so the default applies to them.
    const std::string stored = user->value("password", "");
    bool matches = false;
    try {
        matches = CloudCrypto::passwordMatches(password, stored);
    } catch (const std::runtime_error&) {
        return answer(done, std::nullopt, FIRAuthErrorCodeInternalError, "INTERNAL_ERROR");
    }
    if (!matches) return answer(done, std::nullopt, FIRAuthErrorCodeWrongPassword, "INVALID_PASSWORD");
    // A hash made with fewer rounds than today's is replaced while the password is at hand.
    if (CloudCrypto::passwordIterations(stored) < passwordIterations_)
        if (auto hash = storedPassword(password)) {
            (*user)["password"] = *hash;
            save();
        }
    // Also reached when making the stronger hash failed: the old hash has just matched, so it
    // stays in place and the sign-in still succeeds.
    answer(done, sessionFor(uidOf(user)));
}

void LocalAuthBackend::signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) {
    auto claims = idpTokenClaims(credential.idToken);
    if (!claims)
        return answer(done, std::nullopt, FIRAuthErrorCodeInvalidCredential, "INVALID_IDP_RESPONSE");
    // Joining provider and subject keeps equal subjects of two providers apart: "p1:42" and
    // "p2:42" are different keys. The "sub" read needs no check, because idpTokenClaims returns
    // only claims where it is a non-empty string.
    const std::string providerKey = credential.providerID + ":" + (*claims)["sub"].get<std::string>();
    const std::string email = claims->value("email", "");
    std::string uid;
    // The provider key is tried before the email, so an account already linked is found again even
    // if the provider now reports another address.
    for (auto& [id, user] : users_.items())
        if (user.value("provider", "") == providerKey) uid = id;
    // The test for an empty email matters: userByEmail would match an empty address to any account
    // stored without one, and join two unrelated people.
    if (uid.empty() && !email.empty())
        if (auto* user = userByEmail(email))
            for (auto& [id, candidate] : users_.items())
                if (&candidate == user) uid = id;
    if (uid.empty()) {
        uid = CloudCrypto::randomToken(28);
        users_[uid] = {{"email", email}, {"displayName", claims->value("name", "")}, {"emailVerified", true}};
    }
    // Covers both the found and the new account. The disabled check comes before the write, so a
    // refused sign-in does not change the stored provider.
    auto& user = users_[uid];
    if (user.value("disabled", false))
        return answer(done, std::nullopt, FIRAuthErrorCodeUserDisabled, "USER_DISABLED");
    // An account holds one provider key, that of the latest provider sign-in; this also links an
    // account that was found by its email.
    user["provider"] = providerKey;
    save();
    answer(done, sessionFor(uid));
}

// Compares addresses, not contents, so the pointer has to come from users_ itself; a copy of an
// account gives an empty uid.
std::string LocalAuthBackend::uidOf(const nlohmann::json* user) const {
    for (const auto& [uid, candidate] : users_.items())
        if (&candidate == user) return uid;
    return "";
}

// Mails a new code of the given kind and returns 0, or an error code if making or mailing it
// failed. In both failures an earlier code of that kind stays stored and keeps working until its
// expiry.
long LocalAuthBackend::mailCode(const std::string& uid, const std::string& kind) {
    auto& user = users_[uid];
    std::string code;
    try {
        code = ActionCode::make();
    } catch (const std::runtime_error&) {
        return FIRAuthErrorCodeInternalError;
    }
    const std::string email = user.value("email", "");
    const bool reset = kind == kResetPassword;
    // The code is kept only once its mail is written: a code nobody received opens nothing.
    if ((reset ? LocalAuthMail::sendPasswordReset(email, code) : LocalAuthMail::sendVerification(email, code)))
        return FIRAuthErrorCodeInternalError;
    const double lifetime = reset ? LocalAuthMail::kPasswordResetLifetime : LocalAuthMail::kVerificationLifetime;
    // Indexing a missing "actionCodes" creates a null, which this turns into an object before the
    // kind is added.
    if (!user["actionCodes"].is_object()) user["actionCodes"] = nlohmann::json::object();
    // Storing under the kind replaces the previous code of that kind but leaves the other kind
    // alone. Only the digest is written, so the file does not show the code itself. The expiry
    // must use the same clock that ownerOfCode compares it with.
    user["actionCodes"][kind] = {{"digest", ActionCode::digest(code)},
                                 {"expiresAt", Clock::wall()->now() + lifetime}};
    save();
    return 0;
}

// Finds whose code was typed by comparing digests across the accounts, for one kind only. The
// result holds either a uid with error 0 or an empty uid with the reason. A live code is not used
// up here: the caller erases it once its own work has succeeded.
LocalAuthBackend::CodeOwner LocalAuthBackend::ownerOfCode(const std::string& typed, const std::string& kind) {
    const std::string digest = ActionCode::digest(typed);
    if (digest.empty()) return {"", FIRAuthErrorCodeInvalidActionCode};
    for (auto& [uid, user] : users_.items()) {
        auto codes = user.find("actionCodes");
        if (codes == user.end() || !codes->is_object() || !codes->contains(kind)) continue;
        const auto& kept = (*codes)[kind];
        if (!kept.is_object() || !ActionCode::sameDigest(kept.value("digest", ""), digest)) continue;
        const double expiresAt = kept.value("expiresAt", 0.0);
        // The expiry moment itself is too late: with expiresAt 500 the code works at 499 and not
        // at 500. A missing expiry reads as 0.0 and so counts as expired.
        if (expiresAt > Clock::wall()->now()) return {uid, 0};
        // An expired code is reported as expired once and then removed, so typing it again gives
        // the invalid-code error. Erasing inside the loop is harmless because the function returns
        // right after.
        codes->erase(kind);
        save();
        return {"", FIRAuthErrorCodeExpiredActionCode};
    }
    return {"", FIRAuthErrorCodeInvalidActionCode};
}

void LocalAuthBackend::sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) {
    if (!isValidEmail(email)) return answer(done, FIRAuthErrorCodeInvalidEmail, "INVALID_EMAIL");
    auto* user = userByEmail(email);
    if (!user) return answer(done, FIRAuthErrorCodeUserNotFound, "EMAIL_NOT_FOUND");
    // mailCode returns 0 on success, so the branch runs only for a failure.
    if (long error = mailCode(uidOf(user), kResetPassword)) return answer(done, error, "INTERNAL_ERROR");
    answer(done);
}

void LocalAuthBackend::sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    if (!users_.contains(session.uid)) return answer(done, FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND");
    if (long error = mailCode(session.uid, kVerifyEmail)) return answer(done, error, "INTERNAL_ERROR");
    answer(done);
}

void LocalAuthBackend::confirmPasswordReset(const std::string& code, const std::string& newPassword,
                                            FIRAuthErrorCallback done) {
    // The owner is looked up first, and the code is erased only at the end, so a disabled account
    // or a failed hash also leaves it usable.
    const auto owner = ownerOfCode(code, kResetPassword);
    if (owner.error)
        return answer(done, owner.error,
                      owner.error == FIRAuthErrorCodeExpiredActionCode ? "EXPIRED_OOB_CODE" : "INVALID_OOB_CODE");
    auto& user = users_[owner.uid];
    if (user.value("disabled", false)) return answer(done, FIRAuthErrorCodeUserDisabled, "USER_DISABLED");
    // A password the service refuses leaves the code for a better one.
    if (newPassword.size() < 6)
        return answer(done, FIRAuthErrorCodeWeakPassword, "WEAK_PASSWORD : Password should be at least 6 characters");
    const auto hash = storedPassword(newPassword);
    if (!hash) return answer(done, FIRAuthErrorCodeInternalError, "INTERNAL_ERROR");
    user["password"] = *hash;
    // As with the hosted service, a reset through the account's mail shows the address is the owner's.
    user["emailVerified"] = true;
    // The new password and the removal of the code go out in the same save, so the stored file
    // does not show one without the other.
    user["actionCodes"].erase(kResetPassword);
    save();
    answer(done);
}

void LocalAuthBackend::checkActionCode(const std::string& code, FIRActionCodeCallback done) {
    // The typed code does not say its kind, so both are tried in turn.
    for (const auto& [kind, operation] : {std::pair{kVerifyEmail, "VERIFY_EMAIL"}, std::pair{kResetPassword, "PASSWORD_RESET"}}) {
        const auto owner = ownerOfCode(code, kind);
        // Invalid here means only "not a code of this kind", so the search goes on; an expired
        // match ends it, because the code was recognised.
        if (owner.error == FIRAuthErrorCodeInvalidActionCode) continue;
        if (owner.error) {
            auto error = FIRAuthError(owner.error, "EXPIRED_OOB_CODE");
            return dispatch_async_main([done, error] { done(std::nullopt, error); });
        }
        // The live code stays stored, so a check can be followed by applyActionCode or
        // confirmPasswordReset with the same code.
        FIRActionCodeInfo info{operation, users_[owner.uid].value("email", "")};
        return dispatch_async_main([done, info] { done(info, nullptr); });
    }
    auto error = FIRAuthError(FIRAuthErrorCodeInvalidActionCode, "INVALID_OOB_CODE");
    dispatch_async_main([done, error] { done(std::nullopt, error); });
}

void LocalAuthBackend::applyActionCode(const std::string& code, FIRAuthErrorCallback done) {
    // Asks for the verification kind only, so a password reset code is answered as invalid here.
    const auto owner = ownerOfCode(code, kVerifyEmail);
    if (owner.error)
        return answer(done, owner.error,
                      owner.error == FIRAuthErrorCodeExpiredActionCode ? "EXPIRED_OOB_CODE" : "INVALID_OOB_CODE");
    auto& user = users_[owner.uid];
    user["emailVerified"] = true;
    // Makes the code single use: a second attempt finds no digest and gets INVALID_OOB_CODE.
    user["actionCodes"].erase(kVerifyEmail);
    save();
    answer(done);
}

void LocalAuthBackend::updatePassword(const FIRAuthSession& session, const std::string& password,
                                      FIRAuthSessionCallback done) {
    if (!users_.contains(session.uid))
        return answer(done, std::nullopt, FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND");
    if (password.size() < 6)
        return answer(done, std::nullopt, FIRAuthErrorCodeWeakPassword,
                      "WEAK_PASSWORD : Password should be at least 6 characters");
    // Hashes before touching the account, so a failure keeps the old password working.
    const auto hash = storedPassword(password);
    if (!hash) return answer(done, std::nullopt, FIRAuthErrorCodeInternalError, "INTERNAL_ERROR");
    users_[session.uid]["password"] = *hash;
    save();
    // The caller gets a session with new tokens and a full lifetime, in place of the one it passed
    // in.
    answer(done, sessionFor(session.uid));
}

void LocalAuthBackend::lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    if (!users_.contains(session.uid))
        return answer(done, std::nullopt, FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND");
    // Takes the profile from the store and the tokens and expiry from the caller's session. After
    // applyActionCode, for example, emailVerified turns true while idToken stays the same, and the
    // lookup does not extend the session.
    auto fresh = sessionFor(session.uid);
    fresh.idToken = session.idToken;
    fresh.refreshToken = session.refreshToken;
    fresh.expiresAt = session.expiresAt;
    answer(done, fresh);
}

void LocalAuthBackend::refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    if (!users_.contains(session.uid))
        return answer(done, std::nullopt, FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND");
    // Unlike lookup, this keeps the new tokens and the new expiry from sessionFor.
    answer(done, sessionFor(session.uid));
}

void LocalAuthBackend::deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    if (!users_.contains(session.uid)) return answer(done, FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND");
    // Codes mailed to the account live inside its entry, so they go with it, and ownerOfCode no
    // longer finds them.
    users_.erase(session.uid);
    save();
    answer(done);
}

// Works by uid, without a session or callback; false means there was no such account and nothing
// was written.
bool LocalAuthBackend::removeAccount(const std::string& uid) {
    if (!users_.contains(uid)) return false;
    users_.erase(uid);
    save();
    return true;
}

void LocalAuthBackend::setDisabled(const std::string& email, bool disabled) {
    // An unknown email is ignored without a save. The flag is read by both sign-in methods and by
    // confirmPasswordReset, which answer USER_DISABLED while it is set.
    if (auto* user = userByEmail(email)) {
        (*user)["disabled"] = disabled;
        save();
    }
}
