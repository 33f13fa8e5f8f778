#pragma once
#include <optional>
#include <string>

// The hosted services are reached over https only: their replies carry the
// user's tokens and records. A plain http:// address is accepted only on this
// machine's loopback (a local emulator or test server).
namespace CloudAddresses {
// Whether `url` is https://, or http:// to localhost or a loopback address.
bool isAcceptable(const std::string& url);
// One line saying which configured address is refused and why; nothing when
// every address in use is acceptable (the embedded services use none). The
// mailing list's is checked as its requests use it, "{dc}" filled from the key.
std::optional<std::string> refusal();
}  // namespace CloudAddresses
