/*
 * Plays scripted sign-in answers to a controller's delegate. The queue of answers and the last
 * request are shared by all controllers, so a script set up before performRequests serves
 * whichever controller runs next. Each run takes one answer off the front at once and delivers it
 * later through the main queue.
 */
#include "platform/cloud/ASAuthorization.h"

#include "platform/foundation/Dispatch.h"

namespace {
// A null authorization marks an error, and only then is errorCode used.
struct Answer {
    std::shared_ptr<ASAuthorization> authorization;
    long errorCode = 0;
};
std::deque<Answer>& script() {
    static std::deque<Answer> answers;
    return answers;
}
std::shared_ptr<ASAuthorizationAppleIDRequest>& last() {
    static std::shared_ptr<ASAuthorizationAppleIDRequest> request;
    return request;
}
}  // namespace

void ASAuthorizationController::scriptAuthorization(std::shared_ptr<ASAuthorization> authorization) {
    script().push_back({std::move(authorization), 0});
}

bool ASAuthorizationController::isAvailable() { return !script().empty(); }

void ASAuthorizationController::scriptError(long code) { script().push_back({nullptr, code}); }

std::shared_ptr<ASAuthorizationAppleIDRequest> ASAuthorizationController::lastRequest() { return last(); }

void ASAuthorizationController::resetForTesting() {
    script().clear();
    last().reset();
}

void ASAuthorizationController::performRequests() {
    // Only the first request is remembered; a run without requests clears the one before.
    last() = requests_.empty() ? nullptr : requests_.front();
    Answer answer{nullptr, ASAuthorizationErrorUnknown};
    if (!script().empty()) {
        answer = script().front();
        script().pop_front();
    }
    // Holding self keeps the controller alive until delivery, and requires that a shared_ptr owns
    // it. The delegate is looked up only then; if it is gone, the answer is already used up and is
    // dropped.
    dispatch_async_main([self = shared_from_this(), answer] {
        auto delegate = self->delegate_.lock();
        if (!delegate) return;
        if (answer.authorization) return delegate->didCompleteWithAuthorization(self, answer.authorization);
        const char* text = answer.errorCode == ASAuthorizationErrorCanceled ? "The user canceled the authorization."
                                                                            : "Sign in with Apple is not available on this system.";
        delegate->didCompleteWithError(self, NSError::errorWithDomain(ASAuthorizationErrorDomain, answer.errorCode, text));
    });
}
