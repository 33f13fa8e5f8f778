/*
 * Hands the onboarding pages and the flow name to a completion once, by racing a configuration
 * read against a timer on the main run loop. Both paths share one heap-held completion; the first
 * to arrive empties it, so the other finds nothing to call. The pages are built only at that
 * moment.
 */
#include "shell/onboarding/OnboardingController.h"

#include <utility>

#include "account/services/ZVFIRConfigCallbacks.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringFormat.h"
#include "shell/onboarding/OnboardingPages.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "store/logging/FileLogger.h"

void OnboardingPageDataSource::setupViewControllers() {
    // List order is display order: OnboardingViewController steps through it by index, and
    // Continue on the last entry leads to the login screen.
    viewControllers_ = {std::make_shared<WelcomeViewController>(), std::make_shared<ObReviewViewController>(),
                        std::make_shared<ObTaxDeductionViewController>(), std::make_shared<ObAutoTrackViewController>()};
}

OnboardingPages OnboardingFlowCreator::create(const std::string&) { return OnboardingPageDataSource().getViewControllers(); }

void OnboardingController::setupOnboarding(std::function<void(OnboardingPages, std::string)> completion) {
    // Whichever comes first hands over the pages: the configuration, or the end of the wait for it.
    auto pending = std::make_shared<std::function<void(OnboardingPages, std::string)>>(std::move(completion));
    auto finish = [pending](const std::shared_ptr<OnboardingFirebaseData>& config) {
        if (!*pending) return;
        // Emptied before the call, so the slower path, or a completion that leads back here, finds
        // null and returns.
        auto done = std::exchange(*pending, nullptr);
        // A failed read still answers with the defaults, so the flow name is always there.
        done(OnboardingFlowCreator::create(config->onboardingFlow_), config->onboardingFlow_);
    };
    ZVFIRConfigCallbacks::instance().getConfigsWithCompletion(
        [finish](bool, std::shared_ptr<OnboardingFirebaseData> config) { finish(config); });
    RunLoop::main().postAfter(kConfigurationWait, [pending, finish] {
        // Tested here as well as in finish, so the error line is written only when the wait really
        // ran out.
        if (!*pending) return;
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Error %@", std::string("the onboarding configuration did not arrive within ") +
                                             std::to_string(static_cast<int>(kConfigurationWait)) +
                                             " s; the default pages are shown"));
        finish(std::make_shared<OnboardingFirebaseData>());
    });
}
