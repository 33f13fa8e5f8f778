#include "shell/onboarding/OnboardingController.h"

#include "account/services/ZVFIRConfigCallbacks.h"
#include "shell/onboarding/OnboardingPages.h"
#include "shell/onboarding/WelcomeViewController.h"

namespace {
// The configuration names no flow of its own; every flow is this one.
const char* const kDefaultFlow = "default";
}  // namespace

void OnboardingPageDataSource::setupViewControllers() {
    viewControllers_ = {std::make_shared<WelcomeViewController>(), std::make_shared<ObReviewViewController>(),
                        std::make_shared<ObTaxDeductionViewController>(), std::make_shared<ObAutoTrackViewController>()};
}

OnboardingPages OnboardingFlowCreator::create(const std::string&) { return OnboardingPageDataSource().getViewControllers(); }

void OnboardingController::setupOnboarding(std::function<void(OnboardingPages, std::string)> completion) {
    ZVFIRConfigCallbacks::instance().getConfigsWithCompletion(
        [completion = std::move(completion)](bool, std::shared_ptr<OnboardingFirebaseData>) {
            completion(OnboardingFlowCreator::create(kDefaultFlow), kDefaultFlow);
        });
}
