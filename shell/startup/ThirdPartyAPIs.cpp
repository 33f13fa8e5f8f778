#include "shell/startup/ThirdPartyAPIs.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/net/MailingListKit.h"
#include "platform/ui/RatingReminderKit.h"
#include "store/logging/FileLogger.h"
#include "tracking/location/TrackingParameters.h"

namespace {
// The application's identifier in the store, which the rating prompt opens.
constexpr const char* kAppStoreIdentifier = "6479302215";
}  // namespace

void ThirdPartyAPIs::initFirebase() { FileLogger::instance().writeToTextFileWithText("Cloud backend configured"); }

void ThirdPartyAPIs::initialize() {
    TrackingParameters::instance();
    FIRAnalytics::logEventWithName("StartApp");
    // The mailing-list client takes its key from the cloud configuration; the
    // place search and the maps here need none.
    MailingListKit::sharedKit();
}

void ThirdPartyAPIs::setupRatingReminder() {
    auto& reminder = RatingReminderKit::sharedInstance();
    reminder.appStoreID = kAppStoreIdentifier;
    reminder.daysUntilPrompt = 1.0;
    reminder.usesUntilPrompt = 5;
    reminder.significantEventsUntilPrompt = -1;
    reminder.timeBeforeReminding = 2.0;
    reminder.debug = false;
    reminder.userDidSignificantEvent(true);
    reminder.appLaunched(true);
}
