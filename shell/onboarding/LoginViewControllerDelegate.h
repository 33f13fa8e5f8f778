#pragma once

// Told by the login screen after a successful sign-up or sign-in.
class LoginViewControllerDelegate {
public:
    virtual ~LoginViewControllerDelegate() = default;
    virtual void didDismissViewController() = 0;
};
