#pragma once
#include <memory>

class UIViewController;
class ZVFIRAuthentication;

// Runs the Google sign-in sheet from `presenter` with the configured client
// and hands its user (or its error) to the authentication service.
void startGoogleSignInFlow(const std::shared_ptr<UIViewController>& presenter,
                           const std::weak_ptr<ZVFIRAuthentication>& auth);
