#pragma once
#include <string>

// Record identifiers: a prefix, a hyphen and a new upper-case UUID, 40
// characters in all ("tdr-%@", "pdr-%@", ...). Made once, at insertion.
namespace RecordIdentifier {
std::string make(const char* prefixFormat);
}  // namespace RecordIdentifier
