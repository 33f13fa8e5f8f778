#pragma once
#include <functional>
#include <memory>
#include <string>

// The onboarding configuration read from the cloud.
struct OnboardingFirebaseData {
    std::string showRatingsReview_ = "true";
    // The flow onboarding follows; "default" unless the table's "onboarding_flow" names one.
    std::string onboardingFlow_ = "default";
};

// The flag the rest of the system reads at any time; "true" until a read says otherwise.
class FirebaseConstants {
public:
    static FirebaseConstants& instance();
    static void resetInstance();  // tests
    // "true" (kept from then on) when no read set it.
    std::string showRatingsReview();
    void setShowRatingsReview(const std::string& value) { showRatingsReview_ = value; }

private:
    std::string showRatingsReview_;
};

// Reads "onboarding_config_table", the same for every user and readable
// before anybody signs in. This is the interface onboarding calls.
class ZVFIRConfigCallbacks {
public:
    using Completion = std::function<void(bool ok, std::shared_ptr<OnboardingFirebaseData> data)>;

    static ZVFIRConfigCallbacks& instance();
    // Answers once: YES with the table's values (defaults where it has none),
    // or NO with the defaults when the read failed, so onboarding never waits for ever.
    void getConfigsWithCompletion(Completion completion);
};
