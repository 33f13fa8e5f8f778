#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "platform/foundation/TerminalText.h"
#include "platform/cloud/FIRAuth.h"

namespace {
void sayFailure(const std::shared_ptr<NSError>& error) {
    const long failure = error ? error->code() : 0;
    if (failure == FIRAuthErrorCodeInvalidActionCode || failure == FIRAuthErrorCodeExpiredActionCode)
        std::puts("This code is not valid or has expired.");
    else if (failure == FIRAuthErrorCodeNetworkError)
        std::puts("The account service cannot be reached; try again later.");
    else
        std::puts("The address could not be verified.");
}

// Addresses are told apart without regard to case, as the services do.
bool sameAddress(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}
}  // namespace

namespace Commands {
int verifyEmail(const std::string& code) {
    auto& auth = FIRAuth::auth();
    // The code is checked before it is used: one sent to another account
    // kept here must not verify that account in the signed-in one's name.
    std::optional<FIRActionCodeInfo> info;
    std::shared_ptr<NSError> error = NSError::errorWithDomain("Drivlo", -1, "no answer");
    auth.checkActionCode(code, [&](std::optional<FIRActionCodeInfo> answer, std::shared_ptr<NSError> e) {
        info = std::move(answer);
        error = e;
    });
    auth.waitUntilIdle();
    if (error || !info) {
        sayFailure(error);
        return 1;
    }
    if (info->operation != "VERIFY_EMAIL") {
        std::puts("This code is not an address check (it came with a password reset mail).");
        return 1;
    }
    const auto user = auth.currentUser();
    if (user && !sameAddress(user->email, info->email)) {
        std::printf("This code was sent to %s, not to the signed-in account's address %s; nothing was changed.\n",
                    TerminalText::escaped(info->email).c_str(), TerminalText::escaped(user->email).c_str());
        return 1;
    }
    error = NSError::errorWithDomain("Drivlo", -1, "no answer");
    auth.applyActionCode(code, [&](std::shared_ptr<NSError> e) { error = e; });
    auth.waitUntilIdle();
    if (error) {
        sayFailure(error);
        return 1;
    }
    // Said only once the account holds it.
    if (user) {
        error = NSError::errorWithDomain("Drivlo", -1, "no answer");
        auth.reloadUser([&](std::shared_ptr<NSError> e) { error = e; });
        auth.waitUntilIdle();
        const auto reloaded = auth.currentUser();
        if (error || !reloaded) {
            sayFailure(error);
            return 1;
        }
        if (!reloaded->isEmailVerified) {
            // The service took the code, for the account it was made for: another
            // one that holds the same address.
            std::printf("The address %s is verified for the other account that holds it, whose code this was; "
                        "the signed-in account's address is not verified yet (its own check mail has its code).\n",
                        TerminalText::escaped(info->email).c_str());
            return 0;
        }
    }
    std::printf("The address %s is verified.\n", TerminalText::escaped(info->email).c_str());
    return 0;
}
}  // namespace Commands
