#pragma once
#include <memory>

#include "platform/foundation/NSError.h"

class MFMailComposeViewController;

// How the user left the mail screen.
enum MFMailComposeResult {
    MFMailComposeResultCancelled = 0,
    MFMailComposeResultSaved = 1,
    MFMailComposeResultSent = 2,
    MFMailComposeResultFailed = 3,
};

// The error domain of a mail that could not be sent, and its code.
inline constexpr const char* MFMailComposeErrorDomain = "MFMailComposeErrorDomain";
inline constexpr long MFMailComposeErrorCodeSendFailed = 1;

// Told when the user leaves the mail screen; it is the delegate's job to dismiss it.
class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    // `error` is nullptr unless the result is MFMailComposeResultFailed.
    virtual void didFinishWithResult(const std::shared_ptr<MFMailComposeViewController>& controller,
                                     MFMailComposeResult result, const std::shared_ptr<NSError>& error) = 0;
};
