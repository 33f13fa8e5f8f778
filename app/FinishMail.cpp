/*
 * Holds a command's end, for a bounded real time, until the mail program has answered the message
 * it has.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Commands.h"
#include "platform/foundation/RunLoop.h"
#include "platform/mail/MailDispatch.h"
#include "platform/mail/MailTransport.h"

namespace Commands {
std::chrono::steady_clock::duration mailAnswerGuard() { return MailTransport::answerWait() + std::chrono::seconds(10); }

void finishMail() {
    // Comes before the loop: a message handed over meanwhile would extend the wait.
    MailDispatch::stopHandingOver();
    const auto deadline = std::chrono::steady_clock::now() + mailAnswerGuard();
    while (MailDispatch::busy() && std::chrono::steady_clock::now() < deadline) {
        RunLoop::main().runUntilIdle();
        // Asked again after the run loop has turned, so the last answer ends the wait without
        // another sleep.
        if (MailDispatch::busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (MailDispatch::busy())
        std::fputs("The mail program did not answer in time; the message it has goes again at the next start.\n",
                   stderr);
}
}  // namespace Commands
