#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIViewController;
using OnboardingPages = std::vector<std::shared_ptr<UIViewController>>;

// The page list: one new controller of each page class, in order.
class OnboardingPageDataSource {
public:
    OnboardingPageDataSource() { setupViewControllers(); }
    void setupViewControllers();
    const OnboardingPages& getViewControllers() const { return viewControllers_; }

private:
    OnboardingPages viewControllers_;
};

class OnboardingFlowCreator {
public:
    // Every flow name gives the same pages.
    static OnboardingPages create(const std::string& flowName);
};

// Reads the remote onboarding configuration once, then hands over the pages
// and the flow's name, also when the read failed (its defaults answer). A
// database that does not answer within kConfigurationWait seconds counts as a
// failed read: the default pages come then, once, and a later answer is dropped.
class OnboardingController {
public:
    static constexpr double kConfigurationWait = 5;
    void setupOnboarding(std::function<void(OnboardingPages pages, std::string flowName)> completion);
};
