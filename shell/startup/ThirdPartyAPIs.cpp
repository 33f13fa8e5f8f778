#include "shell/startup/ThirdPartyAPIs.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/net/MailingListKit.h"
#include "store/logging/FileLogger.h"
#include "tracking/location/TrackingParameters.h"

void ThirdPartyAPIs::initFirebase() { FileLogger::instance().writeToTextFileWithText("Cloud backend configured"); }

void ThirdPartyAPIs::initialize() {
    TrackingParameters::instance();
    FIRAnalytics::logEventWithName("StartApp");
    // The mailing-list client takes its key from the cloud configuration; the
    // place search and the maps here need none.
    MailingListKit::sharedKit();
}
