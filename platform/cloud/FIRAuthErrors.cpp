/*
 * Maps the text of an authentication service error to the numeric codes the rest of the program
 * compares against. The first word of the message is looked up in a fixed table, and a word that
 * is not in it becomes the internal error.
 */
#include "platform/cloud/FIRAuthErrors.h"

#include <map>

long FIRAuthErrorCodeForMessage(const std::string& message) {
    // "WEAK_PASSWORD : Password should be at least 6 characters": the code is the first word.
    const std::string word = message.substr(0, message.find_first_of(" :"));
    // Built once, on the first call. Several words may share a code, as MISSING_EMAIL and
    // INVALID_EMAIL both give 17008, so the code alone can't be turned back into the word.
    static const std::map<std::string, long> codes = {
        {"INVALID_EMAIL", FIRAuthErrorCodeInvalidEmail},
        {"MISSING_EMAIL", FIRAuthErrorCodeInvalidEmail},
        {"EMAIL_NOT_FOUND", FIRAuthErrorCodeUserNotFound},
        {"USER_NOT_FOUND", FIRAuthErrorCodeUserNotFound},
        {"INVALID_PASSWORD", FIRAuthErrorCodeWrongPassword},
        {"MISSING_PASSWORD", FIRAuthErrorCodeWrongPassword},
        // With e-mail enumeration protection the service no longer tells an
        // unknown address from a wrong password: both are wrong credentials.
        {"INVALID_LOGIN_CREDENTIALS", FIRAuthErrorCodeWrongPassword},
        {"EMAIL_EXISTS", FIRAuthErrorCodeEmailAlreadyInUse},
        {"OPERATION_NOT_ALLOWED", FIRAuthErrorCodeOperationNotAllowed},
        {"PASSWORD_LOGIN_DISABLED", FIRAuthErrorCodeOperationNotAllowed},
        {"USER_DISABLED", FIRAuthErrorCodeUserDisabled},
        {"WEAK_PASSWORD", FIRAuthErrorCodeWeakPassword},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", FIRAuthErrorCodeTooManyRequests},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", FIRAuthErrorCodeRequiresRecentLogin},
        {"TOKEN_EXPIRED", FIRAuthErrorCodeUserTokenExpired},
        {"INVALID_ID_TOKEN", FIRAuthErrorCodeInvalidUserToken},
        {"INVALID_REFRESH_TOKEN", FIRAuthErrorCodeInvalidUserToken},
        {"INVALID_IDP_RESPONSE", FIRAuthErrorCodeInvalidCredential},
        {"EXPIRED_OOB_CODE", FIRAuthErrorCodeExpiredActionCode},
        {"INVALID_OOB_CODE", FIRAuthErrorCodeInvalidActionCode},
    };
    // The match is exact and case-sensitive. An empty message gives an empty word, which is not in
    // the table, so it ends as 17999.
    auto it = codes.find(word);
    return it != codes.end() ? it->second : FIRAuthErrorCodeInternalError;
}
