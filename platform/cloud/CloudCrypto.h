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
// The PBKDF2-HMAC-SHA256 rounds a stored password gets today.
inline constexpr int kPasswordIterations = 600000;
// A slow salted hash for a stored password, its round count kept beside it:
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". Throws std::runtime_error
// when the digest cannot be made (never a weaker hash).
std::string hashPassword(const std::string& password, int iterations = kPasswordIterations);
// Whether `password` gives the stored hash; also reads the older form
// "pbkdf2$<salt hex>$<hash hex>" (100,000 rounds). False for anything unreadable.
bool passwordMatches(const std::string& password, const std::string& stored);
// The rounds the stored hash was made with; 0 when it cannot be read.
int passwordIterations(const std::string& stored);
}  // namespace CloudCrypto
