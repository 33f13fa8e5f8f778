/*
 * Reads the onboarding configuration from the cloud and keeps its ratings flag where other code
 * can read it at any time. Each read fills a fresh data object that starts from the defaults,
 * copies its flag into the shared FirebaseConstants and only then answers the caller. A failed
 * read leaves the shared flag as it was and hands out the defaults.
 */
#include "account/services/ZVFIRConfigCallbacks.h"

#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
std::unique_ptr<FirebaseConstants>& constantsSlot() {
    static std::unique_ptr<FirebaseConstants> constants;
    return constants;
}

// A missing or non-text entry keeps the default already in place.
void readText(const nlohmann::json& table, const char* key, std::string& into) {
    auto it = table.find(key);
    if (it != table.end() && it->is_string()) into = it->get<std::string>();
}
}  // namespace

FirebaseConstants& FirebaseConstants::instance() {
    auto& c = constantsSlot();
    if (!c) c = std::make_unique<FirebaseConstants>();
    return *c;
}

// Destroys the object, so a reference taken from instance() before this call must not be used
// after it.
void FirebaseConstants::resetInstance() { constantsSlot().reset(); }

std::string FirebaseConstants::showRatingsReview() {
    // An empty text in the table also ends up here: the setter stores "" and this turns it into
    // "true", while the data handed to the caller keeps the "".
    if (showRatingsReview_.empty()) showRatingsReview_ = "true";
    return showRatingsReview_;
}

ZVFIRConfigCallbacks& ZVFIRConfigCallbacks::instance() {
    // The child-changed observer of the table has no effect on the system; it is not registered.
    static ZVFIRConfigCallbacks reader;
    return reader;
}

void ZVFIRConfigCallbacks::getConfigsWithCompletion(Completion completion) {
    const double start = Clock::current().now();
    FIRDatabase::database().observeSingleEvent(
        "onboarding_config_table",
        [completion, start](const FIRDatabase::Snapshot& value) {
            FileLogger::instance().writeToTextFileWithText(stringWithFormat(
                "PERF_MILE_TEST -> READ_CONFIG Time elapsed: %f ms", (Clock::current().now() - start) * 1000));
            auto data = std::make_shared<OnboardingFirebaseData>();
            // A table with no value and one that is not a map both still answer true with the
            // defaults; only the second is logged.
            if (value && !value->is_object()) {
                FileLogger::instance().writeToTextFileWithText(
                    stringWithFormat("getConfigWithCompletion %@", std::string("the table is not a map")));
            } else if (value) {
                readText(*value, "show_ratings_review", data->showRatingsReview_);
                readText(*value, "onboarding_flow", data->onboardingFlow_);
            }
            FirebaseConstants::instance().setShowRatingsReview(data->showRatingsReview_);
            if (completion) completion(true, data);
        },
        [completion](const std::string& error) {
            FileLogger::instance().writeToTextFileWithText(stringWithFormat("Error %@", error));
            if (completion) completion(false, std::make_shared<OnboardingFirebaseData>());
        });
}
