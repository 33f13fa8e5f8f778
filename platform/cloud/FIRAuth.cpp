/*
 * Keeps the signed-in account and passes account requests to a backend, either hosted or embedded.
 * A session from the backend goes through adopt(), which updates the memory, the session file and
 * the user object together; forget() clears all three. A new instance starts from the file, so a
 * sign-in survives a restart. Replies to requests about the current account are adopted only if
 * that account is still signed in when they arrive.
 */
#include "platform/cloud/FIRAuth.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/cloud/IdentityToolkitAuthBackend.h"
#include "platform/cloud/JsonFile.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CloudConfiguration.h"

namespace {
// With expiresAt at 1000, the stored token is handed out while the clock is below 940; from 940
// on, getIDToken() refreshes first.
constexpr double kRefreshMargin = 60;  // a token this close to its end is refreshed first

// Holds the shared instance; empty until the first auth() or useBackend(), and again after
// resetAuth().
std::unique_ptr<FIRAuth>& slot() {
    static std::unique_ptr<FIRAuth> auth;
    return auth;
}

// Asked only when auth() has to make an instance, so a changed configuration takes effect after
// resetAuth().
std::unique_ptr<FIRAuthBackend> configuredBackend() {
    if (CloudConfiguration::usesHostedBackend())
        return std::make_unique<IdentityToolkitAuthBackend>(CloudConfiguration::identityURL(),
                                                            CloudConfiguration::secureTokenURL(),
                                                            CloudConfiguration::apiKey());
    return std::make_unique<LocalAuthBackend>();
}

// Gives a session only when every field is there with the right type. A file that parses but falls
// short is set aside, and the account counts as signed out.
std::optional<FIRAuthSession> storedSession() {
    // A session is a few tokens: a few KB.
    const auto file = FIRAuth::sessionFile();
    auto stored = JsonFile::read(file, 64u << 10, "signed out");
    if (!stored) return std::nullopt;
    const auto& j = *stored;
    // Returns a pointer into the parsed JSON, so a missing or mistyped field (null) differs from
    // an empty text. Empty tokens are accepted that way; only the uid must have content.
    auto text = [&j](const char* key) -> const std::string* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    FIRAuthSession s;
    const std::string* fields[] = {text("uid"), text("email"), text("displayName"), text("idToken"),
                                   text("refreshToken")};
    const auto verified = j.find("emailVerified");
    const auto expires = j.find("expiresAt");
    bool whole = verified != j.end() && verified->is_boolean() && expires != j.end() && expires->is_number();
    for (const auto* field : fields) whole = whole && field;
    // The order matters: fields[0] is followed only once `whole` has shown that no pointer is
    // null.
    if (!whole || fields[0]->empty()) {
        JsonFile::setAside(file, "is no session", "signed out");
        return std::nullopt;
    }
    s.uid = *fields[0];
    s.email = *fields[1];
    s.displayName = *fields[2];
    s.idToken = *fields[3];
    s.refreshToken = *fields[4];
    s.emailVerified = verified->get<bool>();
    s.expiresAt = expires->get<double>();
    return s;
}

void storeSession(const std::optional<FIRAuthSession>& s) {
    if (!s) {
        // With an error code the removal does not throw, and signing out when no file exists
        // passes quietly.
        std::error_code ec;
        std::filesystem::remove(FIRAuth::sessionFile(), ec);
        return;
    }
    // The keys and types here must match what storedSession() asks for; a field renamed or left
    // out on one side makes the next start set the file aside.
    nlohmann::json j = {{"uid", s->uid},         {"email", s->email},
                        {"displayName", s->displayName}, {"emailVerified", s->emailVerified},
                        {"idToken", s->idToken}, {"refreshToken", s->refreshToken},
                        {"expiresAt", s->expiresAt}};
    // The credential store's folder is the owner's alone, like its file.
    if (const int folder = NoFollowOpen::folder(FIRAuth::sessionFile().parent_path(), true); folder >= 0) {
        ::fchmod(folder, S_IRWXU);
        ::close(folder);
    }
    JsonFile::write(FIRAuth::sessionFile(), j, true);
}

std::shared_ptr<NSError> noUser() { return FIRAuthError(FIRAuthErrorCodeUserNotFound, "no user is signed in"); }
}  // namespace

FIRAuth& FIRAuth::auth() {
    auto& a = slot();
    if (!a) a = std::make_unique<FIRAuth>(configuredBackend());
    return *a;
}

// Destroys the instance, so a reference taken from auth() earlier must not be used afterwards. The
// session file stays.
void FIRAuth::resetAuth() { slot().reset(); }

void FIRAuth::useBackend(std::unique_ptr<FIRAuthBackend> backend) {
    slot() = std::make_unique<FIRAuth>(std::move(backend));
}

std::filesystem::path FIRAuth::sessionFile() { return Container::root() / "Library" / "Keychain" / "auth-session.json"; }

// Restores the user without asking the backend; an expired token is noticed only when getIDToken()
// is called.
FIRAuth::FIRAuth(std::unique_ptr<FIRAuthBackend> backend) : backend_(std::move(backend)) {
    if (auto s = storedSession()) {
        session_ = s;
        user_ = std::make_shared<FIRUser>(FIRUser{s->uid, s->email, s->displayName, s->emailVerified});
    }
}

// Changes memory only. The session file is left as it was, so an instance made later starts from
// the stored session, not from this user. A null user leaves nobody signed in.
void FIRAuth::setCurrentUser(std::shared_ptr<FIRUser> user) {
    user_ = std::move(user);
    session_.reset();
    // The empty refresh token makes getIDToken() answer with the empty ID token instead of
    // starting a refresh.
    if (user_) session_ = FIRAuthSession{user_->uid, user_->email, user_->displayName, user_->isEmailVerified, "", "", 0};
}

void FIRAuth::adopt(const FIRAuthSession& session) {
    session_ = session;
    storeSession(session_);
    // The same account keeps its user object, so holders see the refreshed values.
    if (user_ && user_->uid == session.uid) {
        *user_ = FIRUser{session.uid, session.email, session.displayName, session.emailVerified};
    } else {
        // Another account gets a new object, so code still holding the former user does not see it
        // turn into someone else.
        user_ = std::make_shared<FIRUser>(FIRUser{session.uid, session.email, session.displayName, session.emailVerified});
    }
}

// Callers waiting for a token stay queued and are answered when the refresh returns.
void FIRAuth::forget() {
    session_.reset();
    user_.reset();
    storeSession(std::nullopt);
}

// The session is adopted before `done` runs, so currentUser() is already the new account inside
// the callback. On failure whoever was signed in stays so, and `done` gets a null user.
void FIRAuth::createUserWithEmail(const std::string& email, const std::string& password, UserCallback done) {
    backend_->signUp(email, password, [this, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
        if (s) adopt(*s);
        done(s ? user_ : nullptr, error);
    });
}

void FIRAuth::signInWithEmail(const std::string& email, const std::string& password, UserCallback done) {
    backend_->signInWithPassword(email, password,
                                 [this, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
                                     if (s) adopt(*s);
                                     done(s ? user_ : nullptr, error);
                                 });
}

void FIRAuth::signInWithCredential(const FIRAuthCredential& credential, UserCallback done) {
    // Shared by both branches, so a password and an identity provider's token end in the same
    // adoption.
    auto finish = [this, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
        if (s) adopt(*s);
        done(s ? user_ : nullptr, error);
    };
    if (credential.providerID == "password")
        backend_->signInWithPassword(credential.email, credential.password, finish);
    else
        backend_->signInWithIdp(credential, finish);
}

void FIRAuth::sendPasswordResetWithEmail(const std::string& email, ErrorCallback done) {
    backend_->sendPasswordReset(email, std::move(done));
}

void FIRAuth::confirmPasswordResetWithCode(const std::string& code, const std::string& newPassword,
                                           ErrorCallback done) {
    backend_->confirmPasswordReset(code, newPassword, std::move(done));
}

void FIRAuth::checkActionCode(const std::string& code, FIRActionCodeCallback done) {
    backend_->checkActionCode(code, std::move(done));
}

void FIRAuth::applyActionCode(const std::string& code, ErrorCallback done) {
    backend_->applyActionCode(code, std::move(done));
}

bool FIRAuth::signOut() {
    forget();
    return true;
}

// False means `done` has already been queued with the error, so the caller must return without
// calling it again. The queued lambda keeps its own copy of `done`, as the reference may be gone
// by then.
bool FIRAuth::requireUser(const ErrorCallback& done) const {
    if (session_) return true;
    auto error = noUser();
    dispatch_async_main([done, error] { done(error); });
    return false;
}

void FIRAuth::reauthenticateWithCredential(const FIRAuthCredential& credential, ErrorCallback done) {
    if (!requireUser(done)) return;
    // Copied now because session_ may belong to another account, or be gone, when the reply comes.
    const std::string uid = session_->uid;
    backend_->signInWithPassword(credential.email, credential.password,
                                 [this, uid, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
                                     if (error) return done(error);
                                     // Reads the session without a check: the backend must give
                                     // one whenever it gives no error.
                                     if (s->uid != uid)
                                         return done(FIRAuthError(FIRAuthErrorCodeUserMismatch, "USER_MISMATCH"));
                                     // After a sign-out during the check, the fresh session is
                                     // dropped so that it does not sign the account back in; the
                                     // password was still right, so `done` reports success.
                                     if (session_ && session_->uid == uid) adopt(*s);
                                     done(nullptr);
                                 });
}

void FIRAuth::updatePassword(const std::string& password, ErrorCallback done) {
    if (!requireUser(done)) return;
    backend_->updatePassword(*session_, password,
                             [this, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
                                 // The reply may carry new tokens, which replace the old ones here
                                 // and in the file. One that arrives after a change of account is
                                 // not adopted, though `done` still hears the outcome.
                                 if (s && session_ && session_->uid == s->uid) adopt(*s);
                                 done(error);
                             });
}

void FIRAuth::reloadUser(ErrorCallback done) {
    if (!requireUser(done)) return;
    // What the lookup returns is written into the existing user object, so holders of
    // currentUser() see a newly verified address without fetching it again.
    backend_->lookup(*session_, [this, done](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
        if (s && session_ && session_->uid == s->uid) adopt(*s);
        done(error);
    });
}

void FIRAuth::sendEmailVerification(ErrorCallback done) {
    if (!requireUser(done)) return;
    backend_->sendEmailVerification(*session_, std::move(done));
}

void FIRAuth::getIDToken(TokenCallback done) {
    if (!session_) {
        auto error = noUser();
        return dispatch_async_main([done, error] { done("", error); });
    }
    // A session without tokens (made by setCurrentUser) needs none: only the embedded database reads it.
    if (session_->refreshToken.empty() || session_->expiresAt - kRefreshMargin > Clock::current().now())
        return done(session_->idToken, nullptr);
    waitingForToken_.push_back(std::move(done));
    // Only the caller that finds the queue empty starts a refresh. Three calls during one refresh
    // make the size 1, 2 and 3: one request, three answers.
    if (waitingForToken_.size() > 1) return;  // a refresh is already on its way
    backend_->refresh(*session_, [this](std::optional<FIRAuthSession> s, std::shared_ptr<NSError> error) {
        // Adopted before the callbacks run, so one that calls getIDToken() again finds the fresh
        // token.
        if (s && session_ && session_->uid == s->uid) adopt(*s);
        // The queue is emptied before anyone is answered: a callback may ask again, which must
        // start a new refresh and not grow the list being walked.
        auto waiting = std::move(waitingForToken_);
        waitingForToken_.clear();
        for (auto& callback : waiting) callback(s ? s->idToken : "", error);
    });
}

void FIRAuth::waitUntilIdle() {
    // An answer run on the main loop may send another request, so both are drained in turn. A
    // chain of more than eight such steps can still be unfinished on return.
    for (int round = 0; round < 8; ++round) {
        backend_->waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
}
