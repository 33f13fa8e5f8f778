#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"

// The hosted authentication service's error domain and the codes the system reads.
inline constexpr const char* FIRAuthErrorDomain = "FIRAuthErrorDomain";
enum FIRAuthErrorCode : long {
    FIRAuthErrorCodeInvalidCredential = 17004,
    FIRAuthErrorCodeUserDisabled = 17005,
    FIRAuthErrorCodeOperationNotAllowed = 17006,
    FIRAuthErrorCodeEmailAlreadyInUse = 17007,
    FIRAuthErrorCodeInvalidEmail = 17008,
    FIRAuthErrorCodeWrongPassword = 17009,
    FIRAuthErrorCodeTooManyRequests = 17010,
    FIRAuthErrorCodeUserNotFound = 17011,
    FIRAuthErrorCodeRequiresRecentLogin = 17014,
    FIRAuthErrorCodeInvalidUserToken = 17017,
    FIRAuthErrorCodeNetworkError = 17020,
    FIRAuthErrorCodeUserTokenExpired = 17021,
    FIRAuthErrorCodeUserMismatch = 17024,
    FIRAuthErrorCodeWeakPassword = 17026,
    FIRAuthErrorCodeExpiredActionCode = 17029,
    FIRAuthErrorCodeInvalidActionCode = 17030,
    FIRAuthErrorCodeInternalError = 17999,
};

inline std::shared_ptr<NSError> FIRAuthError(long code, std::string text) {
    return NSError::errorWithDomain(FIRAuthErrorDomain, code, std::move(text));
}

// The service's error message (as its REST API words it, "WEAK_PASSWORD : ..."
// included) as one of the codes above; an unknown message is an internal error.
long FIRAuthErrorCodeForMessage(const std::string& message);
