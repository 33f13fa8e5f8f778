// A reply of the hosted realtime database, read as a read and as an update
// read it; a record read back goes into the user's profile as a sign-in does.
#include <cstddef>
#include <cstdint>

#include "account/profile/UserProfileData.h"
#include "fuzz/HttpReplyInput.h"
#include "platform/cloud/RestDatabaseBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CurlOutcome outcome = httpReplyInput(data, size);
    (void)RestDatabaseBackend::writeAnswerOf(outcome);
    auto answer = RestDatabaseBackend::readAnswerOf(outcome);
    if (answer.value && answer.value->is_object()) {
        UserProfileData profile;
        profile.setFromRecord(*answer.value);
    }
    return 0;
}
