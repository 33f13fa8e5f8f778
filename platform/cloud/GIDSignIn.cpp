/*
 * Answers sign-in requests from a queue of scripted users and error codes, without contacting
 * Google. Each sign-in takes the oldest entry, updates the current user at once and posts the
 * answer to the main run loop.
 */
#include "platform/cloud/GIDSignIn.h"

#include "platform/foundation/Dispatch.h"

namespace {
std::unique_ptr<GIDSignIn>& slot() {
    static std::unique_ptr<GIDSignIn> client;
    return client;
}
}  // namespace

GIDSignIn& GIDSignIn::sharedInstance() {
    auto& c = slot();
    if (!c) c = std::make_unique<GIDSignIn>();
    return *c;
}

void GIDSignIn::resetSharedInstance() { slot().reset(); }

void GIDSignIn::scriptUser(GIDGoogleUser user) { script_.push_back({std::make_shared<GIDGoogleUser>(std::move(user)), 0}); }

void GIDSignIn::scriptError(long code) { script_.push_back({nullptr, code}); }

void GIDSignIn::signInWithPresentingViewController(const std::shared_ptr<UIViewController>&, Completion done) {
    ++signInCount_;
    // This answer stands when the queue is empty, giving code -1 and the text for an unavailable
    // sign-in.
    Answer answer{nullptr, kGIDSignInErrorCodeUnknown};
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    // Set before the completion runs. An error leaves an earlier user in place, and only signOut
    // clears it.
    if (answer.user) currentUser_ = answer.user;
    dispatch_async_main([done, answer] {
        if (answer.user) return done(std::make_shared<GIDSignInResult>(GIDSignInResult{answer.user}), nullptr);
        const char* text = answer.errorCode == kGIDSignInErrorCodeCanceled ? "The user canceled the sign-in flow."
                                                                            : "Google sign-in is not available on this system.";
        done(nullptr, NSError::errorWithDomain(kGIDSignInErrorDomain, answer.errorCode, text));
    });
}
