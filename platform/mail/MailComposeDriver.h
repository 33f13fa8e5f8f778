#pragma once
#include <memory>

#include "platform/mail/MFMailComposeViewController.h"

// Plays the user on the mail screen (tests and the demo).
class MailComposeDriver {
public:
    // The mail screen presented in any window, front window first; nullptr when none is.
    static std::shared_ptr<MFMailComposeViewController> presentedComposer();
    // The user sends, saves, cancels or the sending fails (see
    // MFMailComposeViewController: a sent mail is written to the outbox).
    static void finish(const std::shared_ptr<MFMailComposeViewController>& composer, MFMailComposeResult result);
};
