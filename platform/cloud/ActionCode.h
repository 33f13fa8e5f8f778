#pragma once
#include <string>

// The one-time codes the embedded authentication service mails for a password
// reset or an address check. A code is 16 characters of a 32-letter alphabet
// without look-alikes (80 random bits), shown in groups of four
// ("7KQF-M2XR-..."); only its digest is kept, so the accounts file never holds
// a code that works.
namespace ActionCode {
// A new code from the system's secure generator (std::runtime_error when it has none).
std::string make();
// The code as typed: letters in either case, spaces and hyphens anywhere; an
// "O" read as zero and an "I" or "L" as one. Empty when it cannot be a code.
std::string normalized(const std::string& typed);
// The digest kept for a code (of its normalized form); empty for no code.
std::string digest(const std::string& typed);
// Whether two digests are equal, in a time that does not tell how far they agree.
bool sameDigest(const std::string& a, const std::string& b);
}  // namespace ActionCode
