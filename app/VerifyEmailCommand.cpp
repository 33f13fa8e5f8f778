#include <cstdio>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "platform/cloud/FIRAuth.h"

namespace Commands {
int verifyEmail(const std::string& code) {
    std::optional<std::shared_ptr<NSError>> answer;
    FIRAuth::auth().applyActionCode(code, [&](std::shared_ptr<NSError> error) { answer = error; });
    FIRAuth::auth().waitUntilIdle();
    if (answer && !*answer) {
        std::puts("The address is verified.");
        return 0;
    }
    const long failure = answer ? (*answer)->code() : 0;
    if (failure == FIRAuthErrorCodeInvalidActionCode || failure == FIRAuthErrorCodeExpiredActionCode)
        std::puts("This code is not valid or has expired.");
    else if (failure == FIRAuthErrorCodeNetworkError)
        std::puts("The account service cannot be reached; try again later.");
    else
        std::puts("The address could not be verified.");
    return 1;
}
}  // namespace Commands
