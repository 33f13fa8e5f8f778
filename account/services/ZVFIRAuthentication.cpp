/*
 * Runs account operations against the authentication service and reports how they end. Service
 * errors are translated through one code table per kind of operation, then go to the delegate, the
 * caller's completion or both. Google and Apple sign-in take two stages: a start method keeps the
 * completion and tells the delegate, and later the provider's answer becomes a credential that
 * goes through signInWithCredential. After a sign-in the cloud record is read to fill local
 * settings or to create the profile. Sign-out clears the local copies again.
 */
#include "account/services/ZVFIRAuthentication.h"

#include <map>

#include "account/profile/UserAuthSettings.h"
#include "account/profile/UserProfileSettings.h"
#include "account/services/SignInMessages.h"
#include "account/services/UserProfileManager.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/StringFormat.h"
#include "store/AppSettingManager.h"
#include "store/logging/FileLogger.h"

namespace {
using CodeTable = std::map<long, long>;

// A service code without a row here is treated as unknown by codeIn, and createUser then logs it.
const CodeTable kSignUpCodes = {{FIRAuthErrorCodeInvalidEmail, kSignInCodeInvalidEmail},
                                {FIRAuthErrorCodeEmailAlreadyInUse, kSignInCodeEmailInUse},
                                {FIRAuthErrorCodeOperationNotAllowed, kSignInCodeNotEnabled},
                                {FIRAuthErrorCodeWeakPassword, kSignInCodeWeakPassword},
                                {FIRAuthErrorCodeNetworkError, kSignInCodeNetwork}};
const CodeTable kCredentialCodes = {{FIRAuthErrorCodeInvalidEmail, kSignInCodeInvalidEmail},
                                    {FIRAuthErrorCodeUserNotFound, kSignInCodeNoUser},
                                    {FIRAuthErrorCodeWrongPassword, kSignInCodeWrongPassword},
                                    {FIRAuthErrorCodeOperationNotAllowed, kSignInCodeNotEnabled},
                                    {FIRAuthErrorCodeUserDisabled, kSignInCodeDisabled},
                                    {FIRAuthErrorCodeNetworkError, kSignInCodeNetwork}};
// E-mail sign-in knows one code more than credential sign-in: the internal error, which the
// credential path reports as unknown.
CodeTable emailSignInCodes() {
    CodeTable codes = kCredentialCodes;
    codes[FIRAuthErrorCodeInternalError] = kSignInCodeInternal;
    return codes;
}
// Must stay below kCredentialCodes: these tables are built at start-up in the order they are
// defined, and this one copies that one.
const CodeTable kEmailSignInCodes = emailSignInCodes();

// The sign-in code of a service error in an operation's column; none when the column has no row for it.
std::optional<long> codeIn(const CodeTable& table, const std::shared_ptr<NSError>& error) {
    // No error and an error without a row both give nullopt, so callers test the error itself to
    // tell success from an unknown failure.
    if (!error) return std::nullopt;
    auto it = table.find(error->code());
    return it == table.end() ? std::nullopt : std::optional<long>(it->second);
}

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

// A wrong code and an expired one give the same result, since the remedy is the same: a new mail.
PasswordResetResult resetResultOf(const std::shared_ptr<NSError>& error) {
    if (!error) return PasswordResetResult::Changed;
    switch (error->code()) {
    case FIRAuthErrorCodeInvalidActionCode:
    case FIRAuthErrorCodeExpiredActionCode: return PasswordResetResult::BadCode;
    case FIRAuthErrorCodeWeakPassword: return PasswordResetResult::WeakPassword;
    case FIRAuthErrorCodeUserDisabled: return PasswordResetResult::Disabled;
    case FIRAuthErrorCodeNetworkError: return PasswordResetResult::Network;
    default: return PasswordResetResult::Failed;
    }
}

// The signed-in account's record read back: the profile (which the export
// screen's employee name comes from) and its kept copy, and the account
// dictionary's name where this device has none.
void restoreProfileFromRecord() {
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool, std::shared_ptr<UserProfileData> profile) {
            if (!profile || profile->isNull) return;
            // Saved before the name test, so the early return below skips the name only. A name
            // already kept on this device wins over the record's.
            UserProfileSettings::saveUserProfileData(*profile);
            auto& settings = UserAuthSettings::instance();
            if (!settings.getStringForKey("name").empty() || profile->name_.empty()) return;
            settings.setString(profile->name_, "name");
            settings.save();
        });
}
}  // namespace

void ZVFIRAuthentication::createUser(const std::string& email, const std::string& password,
                                     BoolCompletion completion) {
    // Keeps this object alive until the service answers. It works only when the object is owned by
    // a shared_ptr; otherwise shared_from_this throws.
    auto self = shared_from_this();
    FIRAuth::auth().createUserWithEmail(email, password, [self, email, password, completion](
                                                             std::shared_ptr<FIRUser>, std::shared_ptr<NSError> error) {
        // Looked up when the answer arrives, since the delegate may have changed or gone since the
        // request.
        auto delegate = self->authDelegate();
        if (!error) {
            if (delegate) delegate->didSignUpWithSuccess();
            // The record is inserted after the account exists, since it belongs to that account.
            ZVFIRUserProfileTable::instance().insert_user_record();
            AppSettingManager::setIsAutoDetect(true);
            // This sign-in brings the delegate a second call, didSignInWithSuccess or an error.
            // The completion below does not wait for it and tells only whether the account was
            // created.
            self->signIn(email, password, [](bool) {});
        } else if (auto code = codeIn(kSignUpCodes, error); code && delegate) {
            delegate->didSignUpWithError(*code);
        } else if (!code) {
            // No message on screen for it, so the log keeps what the service said.
            log(kSignUpRefused + error->localizedDescription());
        }
        if (completion) completion(!error);
    });
}

// A listed error reaches the delegate as its code before the completion gets false; an error
// without a row in the e-mail table reaches the completion alone.
void ZVFIRAuthentication::signIn(const std::string& email, const std::string& password, BoolCompletion completion) {
    auto self = shared_from_this();
    FIRAuth::auth().signInWithEmail(email, password,
                                    [self, completion](std::shared_ptr<FIRUser>, std::shared_ptr<NSError> error) {
                                        auto delegate = self->authDelegate();
                                        if (!error) {
                                            if (delegate) delegate->didSignInWithSuccess();
                                        } else if (auto code = codeIn(kEmailSignInCodes, error); code && delegate) {
                                            delegate->didSignInWithError(*code);
                                        }
                                        if (completion) completion(!error);
                                    });
}

void ZVFIRAuthentication::sendpasswordReset(const std::string& email) {
    auto self = shared_from_this();
    FIRAuth::auth().sendPasswordResetWithEmail(email, [self](std::shared_ptr<NSError> error) {
        auto delegate = self->authDelegate();
        // There is no completion here, so without a delegate the outcome goes nowhere.
        if (!delegate) return;
        if (!error) return delegate->didSendPasswordResetSuccess();
        // Every failure is told, so the screen never waits: a missing user, the network, or an unknown one.
        long code = error->code() == FIRAuthErrorCodeUserNotFound   ? kSignInCodeNoUser
                    : error->code() == FIRAuthErrorCodeNetworkError ? kSignInCodeNetwork
                                                                    : kSignInCodeUnknown;
        delegate->didSendPasswordResetError(code);
    });
}

void ZVFIRAuthentication::confirmPasswordReset(const std::string& code, const std::string& newPassword,
                                               std::function<void(PasswordResetResult)> completion) {
    // Only the completion is captured, so the request can outlive this object.
    FIRAuth::auth().confirmPasswordResetWithCode(code, newPassword, [completion](std::shared_ptr<NSError> error) {
        log(error ? "Password reset with a code failed" : "Password reset with a code");
        if (completion) completion(resetResultOf(error));
    });
}

void ZVFIRAuthentication::oldPasswordVerificationWithEmail(const std::string& email, const std::string& password,
                                                           CodeCompletion completion) {
    // The answer is the sole purpose of the call, so without a completion no request is sent.
    if (!completion) return;
    FIRAuth::auth().reauthenticateWithCredential(
        FIREmailAuthProvider::credentialWithEmail(email, password), [completion](std::shared_ptr<NSError> error) {
            // kSignInCodeNone, 0, means the password was right; callers compare with it rather
            // than test for true.
            if (!error) return completion(kSignInCodeNone);
            if (error->code() == FIRAuthErrorCodeWrongPassword) return completion(kSignInCodeWrongPassword);
            // A service error without a row still gives an answer, kSignInCodeUnknown, so the
            // caller is not left waiting.
            completion(codeIn(kEmailSignInCodes, error).value_or(kSignInCodeUnknown));
        });
}

void ZVFIRAuthentication::changePassword(const std::string& password, CodeCompletion completion) {
    FIRAuth::auth().updatePassword(password, [completion](std::shared_ptr<NSError> error) {
        if (error) {
            if (completion) completion(kSignInCodeWrongPassword);
            return;
        }
        // The completion waits for the reload, so the caller goes on with refreshed user data. The
        // reload's own error is ignored because the password has already been changed by then.
        FIRAuth::auth().reloadUser([completion](std::shared_ptr<NSError>) {
            if (completion) completion(kSignInCodeNone);
        });
    });
}

void ZVFIRAuthentication::reloadUser() {
    auto self = shared_from_this();
    // The delegate is told even when the reload failed, so a waiting screen can go on with the
    // data it has.
    FIRAuth::auth().reloadUser([self](std::shared_ptr<NSError>) {
        if (auto delegate = self->authDelegate()) delegate->didReloadUser();
    });
}

bool ZVFIRAuthentication::isUserSignedIn() {
    auto user = FIRAuth::auth().currentUser();
    // Refreshes the user in the background; the answer returned rests on the user known locally
    // and does not wait for it.
    if (user) FIRAuth::auth().reloadUser([](std::shared_ptr<NSError>) {});
    return user != nullptr;
}

void ZVFIRAuthentication::saveUserSignInStatus() {
    auto user = FIRAuth::auth().currentUser();
    if (user) FIRAuth::auth().reloadUser([](std::shared_ptr<NSError>) {});
    auto& settings = UserAuthSettings::instance();
    // Written ahead of the record read at the end, which supplies a name only where this leaves
    // none.
    settings.setString(settings.getUserName(), "name");
    if (user) {
        settings.setString(user->email, "email");
        settings.setValue(user->isEmailVerified, "isEmailVerified");
    }
    settings.setValue(true, "userSignedIn");
    settings.save();
    if (user) restoreProfileFromRecord();
}

void ZVFIRAuthentication::signInGoogleWithCompletion(BoolCompletion completion) {
    // One slot serves Google and Apple alike, so a new start replaces a completion still waiting.
    // It is filled before the delegate is called, because the delegate may finish the sign-in at
    // once.
    googleCompletionHandler_ = std::move(completion);
    if (auto delegate = authDelegate()) delegate->didSignInWithGoogleTapped();
}

void ZVFIRAuthentication::signInWithAppleCompletion(BoolCompletion completion) {
    googleCompletionHandler_ = std::move(completion);
    if (auto delegate = authDelegate()) delegate->didSignInWithAppleTapped();
}

// Ends a Google or Apple sign-in, whatever its outcome. The slot is emptied before the completion
// runs, so it is called once and may itself start another sign-in without its new handler being
// wiped.
void ZVFIRAuthentication::finishCredentialSignIn(bool success) {
    auto completion = std::move(googleCompletionHandler_);
    // A moved-from std::function has no guaranteed state, hence the explicit null.
    googleCompletionHandler_ = nullptr;
    if (completion) completion(success);
}

void ZVFIRAuthentication::signInWithGoogle(const std::shared_ptr<GIDGoogleUser>& user,
                                           const std::shared_ptr<NSError>& error) {
    if (error || !user) {
        // The error is tested first because a missing user can come without one; that case counts
        // as unknown. Only the provider's cancel code becomes kSignInCodeCancelled.
        const long code = error && error->code() == kGIDSignInErrorCodeCanceled ? kSignInCodeCancelled : kSignInCodeUnknown;
        if (auto delegate = authDelegate()) delegate->didSignInWithError(code);
        return finishCredentialSignIn(false);
    }
    log("GID User Email (not logged)");
    log(stringWithFormat("GID User Name %@", user->name));
    // The name and the two settings are stored before the service accepts the credential, so they
    // stay even if that step fails.
    UserAuthSettings::instance().setUserName(user->name);
    if (GIDSignIn::sharedInstance().hasPreviousSignIn()) log("Has auth current user (not logged)");
    AppSettingManager::setIsAutoDetect(true);
    AppSettingManager::setIsEmailSubscription(true);
    signInWithCredential(FIRGoogleAuthProvider::credentialWithIDToken(user->idToken, user->accessToken));
}

void ZVFIRAuthentication::signInWithApple(const std::shared_ptr<ASAuthorization>& authorization,
                                          const std::string& rawNonce) {
    // Stays null for a missing authorization and for a credential of another kind, such as a
    // stored password; both end in fail.
    auto credential = authorization
                          ? std::dynamic_pointer_cast<ASAuthorizationAppleIDCredential>(authorization->credential)
                          : nullptr;
    // Reports a failure found before any request is sent, to the delegate and then to the
    // completion. It runs only within this call, so capturing this without a shared pointer is
    // enough.
    auto fail = [this] {
        if (auto delegate = authDelegate()) delegate->didSignInWithError(kSignInCodeUnknown);
        finishCredentialSignIn(false);
    };
    if (!credential) return fail();
    if (!credential->identityToken) {
        log("Unable to fetch identity token.");
        return fail();
    }
    // The token arrives as raw bytes, while the credential takes text.
    std::string token(credential->identityToken->begin(), credential->identityToken->end());
    log("AppleID User Email (not logged)");
    log(stringWithFormat("AppleID User Name %@", credential->givenName.value_or("")));
    // Apple gives the name only at the first authorization, so a later sign-in without one leaves
    // the kept name alone.
    if (credential->givenName) UserAuthSettings::instance().setUserName(*credential->givenName);
    AppSettingManager::setIsAutoDetect(true);
    AppSettingManager::setIsEmailSubscription(true);
    // The raw nonce must be the one whose hash went into the Apple request, since the service
    // compares it with the token.
    signInWithCredential(FIROAuthProvider::credentialWithProviderID("apple.com", token, rawNonce));
}

void ZVFIRAuthentication::signInWithCredential(const FIRAuthCredential& credential) {
    auto self = shared_from_this();
    FIRAuth::auth().signInWithCredential(credential, [self](std::shared_ptr<FIRUser>, std::shared_ptr<NSError> error) {
        auto delegate = self->authDelegate();
        if (!error) {
            // Called once the service has accepted the user, because the record is read for the
            // signed-in account. Success is reported next, however the reading or writing of the
            // record ends.
            self->profileAfterCredentialSignIn();
            if (delegate) delegate->didSignInWithSuccess();
            return self->finishCredentialSignIn(true);
        }
        // Unlike e-mail sign-in, an error without a row is still told to the delegate, as
        // kSignInCodeUnknown.
        if (delegate) delegate->didSignInWithError(codeIn(kCredentialCodes, error).value_or(kSignInCodeUnknown));
        self->finishCredentialSignIn(false);
    });
}

void ZVFIRAuthentication::profileAfterCredentialSignIn() {
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool, std::shared_ptr<UserProfileData> profile) {
            // Only an account without a record gets starting values; filling an existing one would
            // reset its mileage and counts.
            if (profile->isNull) UserProfileManager().initializeNewProfileData(profile);
            // Serves Apple sign-in as well as Google, and writes an existing record back as it was
            // read. The result of the write is not used.
            ZVFIRUserProfileTable::instance().insert_user_record_using_google(profile, [](bool) {});
        });
}

void ZVFIRAuthentication::signoutWithCompletion(BoolCompletion completion) {
    // Run before and after the clearing, so the log shows whether a profile was kept and that it
    // is gone.
    auto logProfile = [] {
        log(UserProfileSettings::getUserProfileData() ? "Profile email (not logged)" : "Profile email (null)");
    };
    logProfile();
    // The result goes only to the completion; the local data below is removed either way.
    const bool signedOut = FIRAuth::auth().signOut();
    UserAuthSettings::instance().removeOnSignout();
    UserProfileSettings::removeUserProfileData();
    // The next account on this device must not inherit this one's name, figures or counts.
    UserProfileData::instance()->clear();
    logProfile();
    // Called last, so whatever it opens next, such as the sign-in gate, no longer finds the old
    // account's data.
    if (completion) completion(signedOut);
}

void Authorization::sendEmailVerificationWithCompletion(std::function<void(bool, std::shared_ptr<NSError>)> completion) {
    FIRAuth::auth().sendEmailVerification([completion](std::shared_ptr<NSError> error) {
        // The flag is true exactly when the error is null, so a caller may test either.
        if (completion) completion(!error, error);
    });
}
