#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Secure random bytes and digests over OpenSSL.
namespace CloudCrypto {
// `count` bytes from the system's secure generator; throws std::runtime_error
// when it cannot give them (never a weaker source).
std::vector<std::uint8_t> randomBytes(std::size_t count);
// SHA-256 of the bytes of `text`, as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& text);
// A random text of `length` letters and digits (identifiers, tokens).
std::string randomToken(std::size_t length);
// A slow salted hash for a stored password ("pbkdf2$<salt hex>$<hash hex>"), and its check.
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& password, const std::string& stored);
}  // namespace CloudCrypto
