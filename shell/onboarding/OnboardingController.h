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
// and the flow's name, also when the read failed (its defaults answer).
class OnboardingController {
public:
    void setupOnboarding(std::function<void(OnboardingPages pages, std::string flowName)> completion);
};
