// A reply of the hosted authentication service, read as each of its requests
// reads it (sign-up and password sign-in, provider sign-in, lookup, password
// change, token refresh, and the requests that only succeed or fail).
#include <cstddef>
#include <cstdint>

#include "fuzz/HttpReplyInput.h"
#include "platform/cloud/IdentityToolkitAuthBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Backend = IdentityToolkitAuthBackend;
    const CurlOutcome outcome = httpReplyInput(data, size);
    FIRAuthSession session{"u1", "pat@example.com", "Pat", true, "id-1", "r-1", 1e9};
    (void)Backend::signInAnswerOf(outcome);
    (void)Backend::idpSignInAnswerOf(outcome);
    (void)Backend::plainAnswerOf(outcome);
    (void)Backend::updateAnswerOf(session, outcome);
    (void)Backend::lookupAnswerOf(session, outcome);
    (void)Backend::refreshAnswerOf(session, outcome);
    return 0;
}
