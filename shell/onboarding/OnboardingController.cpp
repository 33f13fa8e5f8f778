#include "shell/onboarding/OnboardingController.h"

#include "account/services/ZVFIRConfigCallbacks.h"
#include "shell/onboarding/OnboardingPages.h"
#include "shell/onboarding/WelcomeViewController.h"

void OnboardingPageDataSource::setupViewControllers() {
    viewControllers_ = {std::make_shared<WelcomeViewController>(), std::make_shared<ObReviewViewController>(),
                        std::make_shared<ObTaxDeductionViewController>(), std::make_shared<ObAutoTrackViewController>()};
}

OnboardingPages OnboardingFlowCreator::create(const std::string&) { return OnboardingPageDataSource().getViewControllers(); }

void OnboardingController::setupOnboarding(std::function<void(OnboardingPages, std::string)> completion) {
    ZVFIRConfigCallbacks::instance().getConfigsWithCompletion(
        [completion = std::move(completion)](bool, std::shared_ptr<OnboardingFirebaseData> config) {
            // A failed read still answers with the defaults, so the flow name is always there.
            completion(OnboardingFlowCreator::create(config->onboardingFlow_), config->onboardingFlow_);
        });
}
