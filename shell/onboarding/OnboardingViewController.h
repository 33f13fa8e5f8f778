#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIPageViewController.h"
#include "shell/onboarding/LoginViewControllerDelegate.h"

class Authorization;
class UIButton;
class UIImageView;
class UIProgressView;
class ZVFIRAuthentication;

// Onboarding, presented by the sign-in gate when nobody is signed in: four
// introduction pages turned by "Continue" and the back arrow, with a progress
// bar, ending in the login screen. A successful login closes it and starts the
// main interface. Leaving the application meanwhile is logged; those
// observers end with onboarding.
class OnboardingViewController : public UIPageViewController,
                                 public UIPageViewControllerDataSource,
                                 public LoginViewControllerDelegate {
public:
    OnboardingViewController();

    void viewDidLoad() override;
    void nextButtonPressed();
    void previousButtonPressed();
    void loadLoginViewController();
    // The login screen succeeded: close it, then onboarding, then start the main interface.
    void didDismissViewController() override;
    void showControllers();
    void hideControllers();

    std::shared_ptr<UIViewController> viewControllerBeforeViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) override;
    std::shared_ptr<UIViewController> viewControllerAfterViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) override;

    std::vector<std::shared_ptr<UIViewController>> controllers_;
    long currentPage_ = 0;
    std::shared_ptr<UIImageView> bgImageView_;
    std::shared_ptr<UIButton> nextButton_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIProgressView> progressView_;
    // Handed over by the sign-in gate and passed on to the login screen.
    std::shared_ptr<ZVFIRAuthentication> auth_;
    std::shared_ptr<Authorization> authorize_;
    // The root controller's startApp.
    std::function<void()> startApp_;
    // Makes the login screen that reports to `delegate` (the application's screen set-up provides it).
    std::function<std::shared_ptr<UIViewController>(std::weak_ptr<LoginViewControllerDelegate> delegate,
                                                    std::shared_ptr<ZVFIRAuthentication> auth,
                                                    std::shared_ptr<Authorization> authorize)>
        loginScreenMaker_;

private:
    void pagesArrived(std::vector<std::shared_ptr<UIViewController>> pages);
    void updateControls();
    void fadeControls(double alpha);
    void logFunnelExit(const char* exitType) const;
};
