#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

inline constexpr const char* ASAuthorizationErrorDomain = "com.apple.AuthenticationServices.AuthorizationError";
enum ASAuthorizationError : long {
    ASAuthorizationErrorUnknown = 1000,
    ASAuthorizationErrorCanceled = 1001,
};

// The credential an authorization carries; the Apple ID kind is the one the system takes.
struct ASAuthorizationCredential {
    virtual ~ASAuthorizationCredential() = default;
};
struct ASAuthorizationAppleIDCredential : ASAuthorizationCredential {
    std::optional<std::vector<std::uint8_t>> identityToken;
    std::string email;
    std::optional<std::string> givenName;  // fullName.givenName
};
struct ASAuthorization {
    std::shared_ptr<ASAuthorizationCredential> credential;
};

struct ASAuthorizationAppleIDRequest {
    std::vector<std::string> requestedScopes;  // "fullName", "email"
    std::string nonce;                          // SHA-256 of the raw nonce, hexadecimal
};
struct ASAuthorizationAppleIDProvider {
    std::shared_ptr<ASAuthorizationAppleIDRequest> createRequest() const {
        return std::make_shared<ASAuthorizationAppleIDRequest>();
    }
};

class ASAuthorizationController;
class ASAuthorizationControllerDelegate {
public:
    virtual ~ASAuthorizationControllerDelegate() = default;
    virtual void didCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>& controller,
                                              const std::shared_ptr<ASAuthorization>& authorization) = 0;
    virtual void didCompleteWithError(const std::shared_ptr<ASAuthorizationController>& controller,
                                      const std::shared_ptr<NSError>& error) = 0;
};

// Runs the requests and tells the delegate (held weakly) how they ended. There
// is no Apple sign-in sheet on this system: the controller answers what was
// scripted (an authorization, an error), one answer per run in order, and
// without a script that the request failed. Answers come on a later turn of the main run loop.
class ASAuthorizationController : public std::enable_shared_from_this<ASAuthorizationController> {
public:
    explicit ASAuthorizationController(std::vector<std::shared_ptr<ASAuthorizationAppleIDRequest>> requests)
        : requests_(std::move(requests)) {}

    void setDelegate(std::weak_ptr<ASAuthorizationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void performRequests();
    const std::vector<std::shared_ptr<ASAuthorizationAppleIDRequest>>& requests() const { return requests_; }

    // Whether a run would reach an Apple ID: only a scripted answer does.
    static bool isAvailable();
    static void scriptAuthorization(std::shared_ptr<ASAuthorization> authorization);
    static void scriptError(long code);
    // The requests of the last run (tests read the nonce they carried).
    static std::shared_ptr<ASAuthorizationAppleIDRequest> lastRequest();
    static void resetForTesting();

private:
    std::vector<std::shared_ptr<ASAuthorizationAppleIDRequest>> requests_;
    std::weak_ptr<ASAuthorizationControllerDelegate> delegate_;
};
